# Empty dependencies file for kelp_tests.
# This may be replaced when dependencies are built.
