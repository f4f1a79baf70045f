# Empty dependencies file for kelp_ui.
# This may be replaced when dependencies are built.
