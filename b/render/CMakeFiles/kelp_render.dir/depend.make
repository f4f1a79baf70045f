# Empty dependencies file for kelp_render.
# This may be replaced when dependencies are built.
