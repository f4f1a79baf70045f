file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit-icons.dir/make_icons.cpp.o"
  "CMakeFiles/kelp-orbit-icons.dir/make_icons.cpp.o.d"
  "kelp-orbit-icons"
  "kelp-orbit-icons.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit-icons.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
