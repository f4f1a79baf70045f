# Empty dependencies file for kelp-orbit-docs.
# This may be replaced when dependencies are built.
