file(REMOVE_RECURSE
  "libkelp_hostcommon.a"
)
