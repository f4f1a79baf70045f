# Empty dependencies file for kelp_window.
# This may be replaced when dependencies are built.
