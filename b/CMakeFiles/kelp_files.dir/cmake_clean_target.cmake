file(REMOVE_RECURSE
  "libkelp_files.a"
)
