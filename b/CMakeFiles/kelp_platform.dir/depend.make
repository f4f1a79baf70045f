# Empty dependencies file for kelp_platform.
# This may be replaced when dependencies are built.
