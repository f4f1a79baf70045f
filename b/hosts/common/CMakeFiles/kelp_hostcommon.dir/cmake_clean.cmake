file(REMOVE_RECURSE
  "CMakeFiles/kelp_hostcommon.dir/driver.cpp.o"
  "CMakeFiles/kelp_hostcommon.dir/driver.cpp.o.d"
  "libkelp_hostcommon.a"
  "libkelp_hostcommon.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_hostcommon.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
