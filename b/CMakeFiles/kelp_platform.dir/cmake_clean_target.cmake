file(REMOVE_RECURSE
  "libkelp_platform.a"
)
