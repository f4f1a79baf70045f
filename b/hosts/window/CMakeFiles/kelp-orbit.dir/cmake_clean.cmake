file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit.dir/main.cpp.o"
  "CMakeFiles/kelp-orbit.dir/main.cpp.o.d"
  "kelp-orbit"
  "kelp-orbit.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
