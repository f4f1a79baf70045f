
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/tests/window/test_window_backend.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_backend.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_backend.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_conveniences.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_conveniences.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_conveniences.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_desktop.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_desktop.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_desktop.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_keys.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_keys.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_keys.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_layout.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_layout.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_layout.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_options.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_options.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_options.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_record.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_record.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_record.cpp.o.d"
  "/work/wt/house/wt2/tests/window/test_window_timing.cpp" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_timing.cpp.o" "gcc" "tests/CMakeFiles/kelp_window_tests.dir/window/test_window_timing.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_screen.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_support.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_app.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_files.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_ui.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/render/CMakeFiles/kelp_render.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/hosts/common/CMakeFiles/kelp_hostcommon.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
