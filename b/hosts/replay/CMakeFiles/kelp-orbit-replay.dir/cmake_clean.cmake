file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit-replay.dir/main.cpp.o"
  "CMakeFiles/kelp-orbit-replay.dir/main.cpp.o.d"
  "kelp-orbit-replay"
  "kelp-orbit-replay.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit-replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
