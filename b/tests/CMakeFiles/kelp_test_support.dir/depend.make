# Empty dependencies file for kelp_test_support.
# This may be replaced when dependencies are built.
