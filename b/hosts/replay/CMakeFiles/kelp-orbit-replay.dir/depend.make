# Empty dependencies file for kelp-orbit-replay.
# This may be replaced when dependencies are built.
