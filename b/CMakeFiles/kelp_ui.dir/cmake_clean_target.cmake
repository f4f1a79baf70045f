file(REMOVE_RECURSE
  "libkelp_ui.a"
)
