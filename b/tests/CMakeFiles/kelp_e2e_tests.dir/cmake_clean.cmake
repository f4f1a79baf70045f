file(REMOVE_RECURSE
  "CMakeFiles/kelp_e2e_tests.dir/e2e/closewindow.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/closewindow.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/dropfile.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/dropfile.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/session.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/session.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_busy.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_busy.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_desktop.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_desktop.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_errors.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_errors.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_record.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_record.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_session.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_session.cpp.o.d"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/xsession.cpp.o"
  "CMakeFiles/kelp_e2e_tests.dir/e2e/xsession.cpp.o.d"
  "kelp_e2e_tests"
  "kelp_e2e_tests.pdb"
  "kelp_e2e_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_e2e_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
