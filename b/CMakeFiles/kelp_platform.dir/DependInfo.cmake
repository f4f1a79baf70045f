
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/platform/display.cpp" "CMakeFiles/kelp_platform.dir/platform/display.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/display.cpp.o.d"
  "/work/wt/house/wt2/platform/filehead.cpp" "CMakeFiles/kelp_platform.dir/platform/filehead.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/filehead.cpp.o.d"
  "/work/wt/house/wt2/platform/files.cpp" "CMakeFiles/kelp_platform.dir/platform/files.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/files.cpp.o.d"
  "/work/wt/house/wt2/platform/filewriter.cpp" "CMakeFiles/kelp_platform.dir/platform/filewriter.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/filewriter.cpp.o.d"
  "/work/wt/house/wt2/platform/heap.cpp" "CMakeFiles/kelp_platform.dir/platform/heap.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/heap.cpp.o.d"
  "/work/wt/house/wt2/platform/mainguard.cpp" "CMakeFiles/kelp_platform.dir/platform/mainguard.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/mainguard.cpp.o.d"
  "/work/wt/house/wt2/platform/png.cpp" "CMakeFiles/kelp_platform.dir/platform/png.cpp.o" "gcc" "CMakeFiles/kelp_platform.dir/platform/png.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
