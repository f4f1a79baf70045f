file(REMOVE_RECURSE
  "CMakeFiles/kelp_platform.dir/platform/display.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/display.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/filehead.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/filehead.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/files.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/files.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/filewriter.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/filewriter.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/heap.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/heap.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/mainguard.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/mainguard.cpp.o.d"
  "CMakeFiles/kelp_platform.dir/platform/png.cpp.o"
  "CMakeFiles/kelp_platform.dir/platform/png.cpp.o.d"
  "libkelp_platform.a"
  "libkelp_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
