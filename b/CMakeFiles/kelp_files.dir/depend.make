# Empty dependencies file for kelp_files.
# This may be replaced when dependencies are built.
