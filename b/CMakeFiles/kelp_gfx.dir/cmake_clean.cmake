file(REMOVE_RECURSE
  "CMakeFiles/kelp_gfx.dir/gfx/draw.cpp.o"
  "CMakeFiles/kelp_gfx.dir/gfx/draw.cpp.o.d"
  "CMakeFiles/kelp_gfx.dir/gfx/palette.cpp.o"
  "CMakeFiles/kelp_gfx.dir/gfx/palette.cpp.o.d"
  "CMakeFiles/kelp_gfx.dir/gfx/pointer.cpp.o"
  "CMakeFiles/kelp_gfx.dir/gfx/pointer.cpp.o.d"
  "CMakeFiles/kelp_gfx.dir/gfx/screen.cpp.o"
  "CMakeFiles/kelp_gfx.dir/gfx/screen.cpp.o.d"
  "CMakeFiles/kelp_gfx.dir/gfx/text.cpp.o"
  "CMakeFiles/kelp_gfx.dir/gfx/text.cpp.o.d"
  "libkelp_gfx.a"
  "libkelp_gfx.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_gfx.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
