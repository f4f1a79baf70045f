
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/tests/e2e/closewindow.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/closewindow.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/closewindow.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/dropfile.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/dropfile.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/dropfile.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/session.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/session.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/session.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/test_e2e_busy.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_busy.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_busy.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/test_e2e_desktop.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_desktop.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_desktop.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/test_e2e_errors.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_errors.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_errors.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/test_e2e_record.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_record.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_record.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/test_e2e_session.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_session.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/test_e2e_session.cpp.o.d"
  "/work/wt/house/wt2/tests/e2e/xsession.cpp" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/xsession.cpp.o" "gcc" "tests/CMakeFiles/kelp_e2e_tests.dir/e2e/xsession.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_support.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
