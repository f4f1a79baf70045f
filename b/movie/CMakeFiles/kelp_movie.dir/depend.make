# Empty dependencies file for kelp_movie.
# This may be replaced when dependencies are built.
