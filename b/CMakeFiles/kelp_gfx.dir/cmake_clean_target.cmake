file(REMOVE_RECURSE
  "libkelp_gfx.a"
)
