file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit-render.dir/main.cpp.o"
  "CMakeFiles/kelp-orbit-render.dir/main.cpp.o.d"
  "kelp-orbit-render"
  "kelp-orbit-render.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit-render.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
