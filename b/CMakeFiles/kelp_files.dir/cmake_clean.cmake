file(REMOVE_RECURSE
  "CMakeFiles/kelp_files.dir/files/dialog.cpp.o"
  "CMakeFiles/kelp_files.dir/files/dialog.cpp.o.d"
  "CMakeFiles/kelp_files.dir/files/namefield.cpp.o"
  "CMakeFiles/kelp_files.dir/files/namefield.cpp.o.d"
  "CMakeFiles/kelp_files.dir/files/paramfile.cpp.o"
  "CMakeFiles/kelp_files.dir/files/paramfile.cpp.o.d"
  "CMakeFiles/kelp_files.dir/files/pcx.cpp.o"
  "CMakeFiles/kelp_files.dir/files/pcx.cpp.o.d"
  "libkelp_files.a"
  "libkelp_files.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_files.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
