file(REMOVE_RECURSE
  "CMakeFiles/kelp_window_tests.dir/window/test_window_backend.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_backend.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_conveniences.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_conveniences.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_desktop.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_desktop.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_keys.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_keys.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_layout.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_layout.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_options.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_options.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_record.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_record.cpp.o.d"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_timing.cpp.o"
  "CMakeFiles/kelp_window_tests.dir/window/test_window_timing.cpp.o.d"
  "kelp_window_tests"
  "kelp_window_tests.pdb"
  "kelp_window_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_window_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
