file(REMOVE_RECURSE
  "libkelp_test_screen.a"
)
