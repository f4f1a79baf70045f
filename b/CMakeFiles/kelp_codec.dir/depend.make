# Empty dependencies file for kelp_codec.
# This may be replaced when dependencies are built.
