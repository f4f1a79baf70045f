file(REMOVE_RECURSE
  "libkelp_test_support.a"
)
