file(REMOVE_RECURSE
  "CMakeFiles/kelp_replay.dir/optiontable.cpp.o"
  "CMakeFiles/kelp_replay.dir/optiontable.cpp.o.d"
  "CMakeFiles/kelp_replay.dir/replay.cpp.o"
  "CMakeFiles/kelp_replay.dir/replay.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
