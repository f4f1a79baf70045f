
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/files/dialog.cpp" "CMakeFiles/kelp_files.dir/files/dialog.cpp.o" "gcc" "CMakeFiles/kelp_files.dir/files/dialog.cpp.o.d"
  "/work/wt/house/wt2/files/namefield.cpp" "CMakeFiles/kelp_files.dir/files/namefield.cpp.o" "gcc" "CMakeFiles/kelp_files.dir/files/namefield.cpp.o.d"
  "/work/wt/house/wt2/files/paramfile.cpp" "CMakeFiles/kelp_files.dir/files/paramfile.cpp.o" "gcc" "CMakeFiles/kelp_files.dir/files/paramfile.cpp.o.d"
  "/work/wt/house/wt2/files/pcx.cpp" "CMakeFiles/kelp_files.dir/files/pcx.cpp.o" "gcc" "CMakeFiles/kelp_files.dir/files/pcx.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/CMakeFiles/kelp_ui.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
