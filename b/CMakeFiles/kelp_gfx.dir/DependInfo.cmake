
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/gfx/draw.cpp" "CMakeFiles/kelp_gfx.dir/gfx/draw.cpp.o" "gcc" "CMakeFiles/kelp_gfx.dir/gfx/draw.cpp.o.d"
  "/work/wt/house/wt2/gfx/palette.cpp" "CMakeFiles/kelp_gfx.dir/gfx/palette.cpp.o" "gcc" "CMakeFiles/kelp_gfx.dir/gfx/palette.cpp.o.d"
  "/work/wt/house/wt2/gfx/pointer.cpp" "CMakeFiles/kelp_gfx.dir/gfx/pointer.cpp.o" "gcc" "CMakeFiles/kelp_gfx.dir/gfx/pointer.cpp.o.d"
  "/work/wt/house/wt2/gfx/screen.cpp" "CMakeFiles/kelp_gfx.dir/gfx/screen.cpp.o" "gcc" "CMakeFiles/kelp_gfx.dir/gfx/screen.cpp.o.d"
  "/work/wt/house/wt2/gfx/text.cpp" "CMakeFiles/kelp_gfx.dir/gfx/text.cpp.o" "gcc" "CMakeFiles/kelp_gfx.dir/gfx/text.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
