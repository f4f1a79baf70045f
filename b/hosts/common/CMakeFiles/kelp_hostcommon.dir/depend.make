# Empty dependencies file for kelp_hostcommon.
# This may be replaced when dependencies are built.
