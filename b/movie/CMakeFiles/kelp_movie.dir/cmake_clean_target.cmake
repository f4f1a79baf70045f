file(REMOVE_RECURSE
  "libkelp_movie.a"
)
