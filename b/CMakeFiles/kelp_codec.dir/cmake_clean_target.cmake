file(REMOVE_RECURSE
  "libkelp_codec.a"
)
