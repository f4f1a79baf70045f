file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit-movie.dir/main.cpp.o"
  "CMakeFiles/kelp-orbit-movie.dir/main.cpp.o.d"
  "kelp-orbit-movie"
  "kelp-orbit-movie.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit-movie.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
