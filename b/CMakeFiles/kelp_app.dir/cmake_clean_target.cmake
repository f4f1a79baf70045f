file(REMOVE_RECURSE
  "libkelp_app.a"
)
