file(REMOVE_RECURSE
  "CMakeFiles/kelp-desktop-files"
  "bash-completion/kelp-orbit"
  "bash-completion/kelp-orbit-movie"
  "bash-completion/kelp-orbit-render"
  "bash-completion/kelp-orbit-replay"
  "changelog.gz"
  "icons/128x128/apps/kelp-orbit.png"
  "icons/16x16/apps/kelp-orbit.png"
  "icons/256x256/apps/kelp-orbit.png"
  "icons/32x32/apps/kelp-orbit.png"
  "icons/48x48/apps/kelp-orbit.png"
  "icons/64x64/apps/kelp-orbit.png"
  "man/kelp-orbit-movie.6"
  "man/kelp-orbit-movie.6.gz"
  "man/kelp-orbit-render.6"
  "man/kelp-orbit-render.6.gz"
  "man/kelp-orbit-replay.6"
  "man/kelp-orbit-replay.6.gz"
  "man/kelp-orbit.6"
  "man/kelp-orbit.6.gz"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/kelp-desktop-files.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
