file(REMOVE_RECURSE
  "CMakeFiles/kelp_test_support.dir/support/dump.cpp.o"
  "CMakeFiles/kelp_test_support.dir/support/dump.cpp.o.d"
  "CMakeFiles/kelp_test_support.dir/support/pil.cpp.o"
  "CMakeFiles/kelp_test_support.dir/support/pil.cpp.o.d"
  "CMakeFiles/kelp_test_support.dir/support/run.cpp.o"
  "CMakeFiles/kelp_test_support.dir/support/run.cpp.o.d"
  "CMakeFiles/kelp_test_support.dir/support/scratch.cpp.o"
  "CMakeFiles/kelp_test_support.dir/support/scratch.cpp.o.d"
  "CMakeFiles/kelp_test_support.dir/support/script.cpp.o"
  "CMakeFiles/kelp_test_support.dir/support/script.cpp.o.d"
  "libkelp_test_support.a"
  "libkelp_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
