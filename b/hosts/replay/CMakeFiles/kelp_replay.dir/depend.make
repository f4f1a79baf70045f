# Empty dependencies file for kelp_replay.
# This may be replaced when dependencies are built.
