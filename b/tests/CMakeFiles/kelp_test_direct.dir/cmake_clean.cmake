file(REMOVE_RECURSE
  "CMakeFiles/kelp_test_direct.dir/support/direct.cpp.o"
  "CMakeFiles/kelp_test_direct.dir/support/direct.cpp.o.d"
  "libkelp_test_direct.a"
  "libkelp_test_direct.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_test_direct.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
