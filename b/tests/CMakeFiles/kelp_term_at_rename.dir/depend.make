# Empty dependencies file for kelp_term_at_rename.
# This may be replaced when dependencies are built.
