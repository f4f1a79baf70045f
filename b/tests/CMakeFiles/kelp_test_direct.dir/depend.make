# Empty dependencies file for kelp_test_direct.
# This may be replaced when dependencies are built.
