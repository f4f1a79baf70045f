# Empty dependencies file for kelp_fractal.
# This may be replaced when dependencies are built.
