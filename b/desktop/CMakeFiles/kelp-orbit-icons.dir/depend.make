# Empty dependencies file for kelp-orbit-icons.
# This may be replaced when dependencies are built.
