file(REMOVE_RECURSE
  "CMakeFiles/kelp_test_screen.dir/support/boxes.cpp.o"
  "CMakeFiles/kelp_test_screen.dir/support/boxes.cpp.o.d"
  "CMakeFiles/kelp_test_screen.dir/support/golden.cpp.o"
  "CMakeFiles/kelp_test_screen.dir/support/golden.cpp.o.d"
  "CMakeFiles/kelp_test_screen.dir/support/png.cpp.o"
  "CMakeFiles/kelp_test_screen.dir/support/png.cpp.o.d"
  "CMakeFiles/kelp_test_screen.dir/support/screen.cpp.o"
  "CMakeFiles/kelp_test_screen.dir/support/screen.cpp.o.d"
  "libkelp_test_screen.a"
  "libkelp_test_screen.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_test_screen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
