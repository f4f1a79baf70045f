file(REMOVE_RECURSE
  "CMakeFiles/kelp_fractal.dir/fractal/iterate.cpp.o"
  "CMakeFiles/kelp_fractal.dir/fractal/iterate.cpp.o.d"
  "CMakeFiles/kelp_fractal.dir/fractal/params.cpp.o"
  "CMakeFiles/kelp_fractal.dir/fractal/params.cpp.o.d"
  "CMakeFiles/kelp_fractal.dir/fractal/plot.cpp.o"
  "CMakeFiles/kelp_fractal.dir/fractal/plot.cpp.o.d"
  "libkelp_fractal.a"
  "libkelp_fractal.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_fractal.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
