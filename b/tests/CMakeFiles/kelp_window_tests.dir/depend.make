# Empty dependencies file for kelp_window_tests.
# This may be replaced when dependencies are built.
