# Empty dependencies file for kelp_app.
# This may be replaced when dependencies are built.
