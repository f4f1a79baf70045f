# Empty dependencies file for kelp_e2e_tests.
# This may be replaced when dependencies are built.
