# Empty dependencies file for kelp-orbit.
# This may be replaced when dependencies are built.
