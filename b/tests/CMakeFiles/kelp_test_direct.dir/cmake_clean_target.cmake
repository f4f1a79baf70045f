file(REMOVE_RECURSE
  "libkelp_test_direct.a"
)
