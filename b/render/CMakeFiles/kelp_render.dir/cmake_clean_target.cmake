file(REMOVE_RECURSE
  "libkelp_render.a"
)
