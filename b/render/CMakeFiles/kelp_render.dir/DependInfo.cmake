
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/render/colouring.cpp" "render/CMakeFiles/kelp_render.dir/colouring.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/colouring.cpp.o.d"
  "/work/wt/house/wt2/render/command.cpp" "render/CMakeFiles/kelp_render.dir/command.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/command.cpp.o.d"
  "/work/wt/house/wt2/render/decimal.cpp" "render/CMakeFiles/kelp_render.dir/decimal.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/decimal.cpp.o.d"
  "/work/wt/house/wt2/render/deep.cpp" "render/CMakeFiles/kelp_render.dir/deep.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/deep.cpp.o.d"
  "/work/wt/house/wt2/render/deep_simd.cpp" "render/CMakeFiles/kelp_render.dir/deep_simd.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/deep_simd.cpp.o.d"
  "/work/wt/house/wt2/render/escape.cpp" "render/CMakeFiles/kelp_render.dir/escape.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/escape.cpp.o.d"
  "/work/wt/house/wt2/render/kernel.cpp" "render/CMakeFiles/kelp_render.dir/kernel.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/kernel.cpp.o.d"
  "/work/wt/house/wt2/render/optiontable.cpp" "render/CMakeFiles/kelp_render.dir/optiontable.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/optiontable.cpp.o.d"
  "/work/wt/house/wt2/render/picture.cpp" "render/CMakeFiles/kelp_render.dir/picture.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/picture.cpp.o.d"
  "/work/wt/house/wt2/render/pipeline.cpp" "render/CMakeFiles/kelp_render.dir/pipeline.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/pipeline.cpp.o.d"
  "/work/wt/house/wt2/render/pool.cpp" "render/CMakeFiles/kelp_render.dir/pool.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/pool.cpp.o.d"
  "/work/wt/house/wt2/render/reference.cpp" "render/CMakeFiles/kelp_render.dir/reference.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/reference.cpp.o.d"
  "/work/wt/house/wt2/render/view.cpp" "render/CMakeFiles/kelp_render.dir/view.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/view.cpp.o.d"
  "/work/wt/house/wt2/render/viewfile.cpp" "render/CMakeFiles/kelp_render.dir/viewfile.cpp.o" "gcc" "render/CMakeFiles/kelp_render.dir/viewfile.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
