# Empty dependencies file for kelp-orbit-render.
# This may be replaced when dependencies are built.
