# Empty dependencies file for kelp_gfx.
# This may be replaced when dependencies are built.
