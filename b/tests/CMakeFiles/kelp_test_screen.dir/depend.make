# Empty dependencies file for kelp_test_screen.
# This may be replaced when dependencies are built.
