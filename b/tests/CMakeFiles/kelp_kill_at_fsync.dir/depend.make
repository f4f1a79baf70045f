# Empty dependencies file for kelp_kill_at_fsync.
# This may be replaced when dependencies are built.
