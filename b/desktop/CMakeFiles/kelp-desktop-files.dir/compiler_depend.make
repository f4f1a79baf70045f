# Empty custom commands generated dependencies file for kelp-desktop-files.
# This may be replaced when dependencies are built.
