
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/codec/paramcodec.cpp" "CMakeFiles/kelp_codec.dir/codec/paramcodec.cpp.o" "gcc" "CMakeFiles/kelp_codec.dir/codec/paramcodec.cpp.o.d"
  "/work/wt/house/wt2/codec/pcxcodec.cpp" "CMakeFiles/kelp_codec.dir/codec/pcxcodec.cpp.o" "gcc" "CMakeFiles/kelp_codec.dir/codec/pcxcodec.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
