file(REMOVE_RECURSE
  "libkelp_fractal.a"
)
