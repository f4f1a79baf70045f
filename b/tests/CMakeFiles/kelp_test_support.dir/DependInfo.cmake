
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/tests/support/dump.cpp" "tests/CMakeFiles/kelp_test_support.dir/support/dump.cpp.o" "gcc" "tests/CMakeFiles/kelp_test_support.dir/support/dump.cpp.o.d"
  "/work/wt/house/wt2/tests/support/pil.cpp" "tests/CMakeFiles/kelp_test_support.dir/support/pil.cpp.o" "gcc" "tests/CMakeFiles/kelp_test_support.dir/support/pil.cpp.o.d"
  "/work/wt/house/wt2/tests/support/run.cpp" "tests/CMakeFiles/kelp_test_support.dir/support/run.cpp.o" "gcc" "tests/CMakeFiles/kelp_test_support.dir/support/run.cpp.o.d"
  "/work/wt/house/wt2/tests/support/scratch.cpp" "tests/CMakeFiles/kelp_test_support.dir/support/scratch.cpp.o" "gcc" "tests/CMakeFiles/kelp_test_support.dir/support/scratch.cpp.o.d"
  "/work/wt/house/wt2/tests/support/script.cpp" "tests/CMakeFiles/kelp_test_support.dir/support/script.cpp.o" "gcc" "tests/CMakeFiles/kelp_test_support.dir/support/script.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
