
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/app/clicks.cpp" "CMakeFiles/kelp_app.dir/app/clicks.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/clicks.cpp.o.d"
  "/work/wt/house/wt2/app/drag.cpp" "CMakeFiles/kelp_app.dir/app/drag.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/drag.cpp.o.d"
  "/work/wt/house/wt2/app/hostfiles.cpp" "CMakeFiles/kelp_app.dir/app/hostfiles.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/hostfiles.cpp.o.d"
  "/work/wt/house/wt2/app/main.cpp" "CMakeFiles/kelp_app.dir/app/main.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/main.cpp.o.d"
  "/work/wt/house/wt2/app/mouse.cpp" "CMakeFiles/kelp_app.dir/app/mouse.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/mouse.cpp.o.d"
  "/work/wt/house/wt2/app/poster.cpp" "CMakeFiles/kelp_app.dir/app/poster.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/poster.cpp.o.d"
  "/work/wt/house/wt2/app/state.cpp" "CMakeFiles/kelp_app.dir/app/state.cpp.o" "gcc" "CMakeFiles/kelp_app.dir/app/state.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/CMakeFiles/kelp_files.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_ui.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/render/CMakeFiles/kelp_render.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
