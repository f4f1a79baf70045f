file(REMOVE_RECURSE
  "CMakeFiles/kelp_render.dir/colouring.cpp.o"
  "CMakeFiles/kelp_render.dir/colouring.cpp.o.d"
  "CMakeFiles/kelp_render.dir/command.cpp.o"
  "CMakeFiles/kelp_render.dir/command.cpp.o.d"
  "CMakeFiles/kelp_render.dir/decimal.cpp.o"
  "CMakeFiles/kelp_render.dir/decimal.cpp.o.d"
  "CMakeFiles/kelp_render.dir/deep.cpp.o"
  "CMakeFiles/kelp_render.dir/deep.cpp.o.d"
  "CMakeFiles/kelp_render.dir/deep_simd.cpp.o"
  "CMakeFiles/kelp_render.dir/deep_simd.cpp.o.d"
  "CMakeFiles/kelp_render.dir/escape.cpp.o"
  "CMakeFiles/kelp_render.dir/escape.cpp.o.d"
  "CMakeFiles/kelp_render.dir/kernel.cpp.o"
  "CMakeFiles/kelp_render.dir/kernel.cpp.o.d"
  "CMakeFiles/kelp_render.dir/optiontable.cpp.o"
  "CMakeFiles/kelp_render.dir/optiontable.cpp.o.d"
  "CMakeFiles/kelp_render.dir/picture.cpp.o"
  "CMakeFiles/kelp_render.dir/picture.cpp.o.d"
  "CMakeFiles/kelp_render.dir/pipeline.cpp.o"
  "CMakeFiles/kelp_render.dir/pipeline.cpp.o.d"
  "CMakeFiles/kelp_render.dir/pool.cpp.o"
  "CMakeFiles/kelp_render.dir/pool.cpp.o.d"
  "CMakeFiles/kelp_render.dir/reference.cpp.o"
  "CMakeFiles/kelp_render.dir/reference.cpp.o.d"
  "CMakeFiles/kelp_render.dir/view.cpp.o"
  "CMakeFiles/kelp_render.dir/view.cpp.o.d"
  "CMakeFiles/kelp_render.dir/viewfile.cpp.o"
  "CMakeFiles/kelp_render.dir/viewfile.cpp.o.d"
  "libkelp_render.a"
  "libkelp_render.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_render.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
