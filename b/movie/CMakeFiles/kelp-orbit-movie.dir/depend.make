# Empty dependencies file for kelp-orbit-movie.
# This may be replaced when dependencies are built.
