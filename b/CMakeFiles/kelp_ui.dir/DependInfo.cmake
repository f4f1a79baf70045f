
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/ui/cycle.cpp" "CMakeFiles/kelp_ui.dir/ui/cycle.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/cycle.cpp.o.d"
  "/work/wt/house/wt2/ui/images.cpp" "CMakeFiles/kelp_ui.dir/ui/images.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/images.cpp.o.d"
  "/work/wt/house/wt2/ui/messagebox.cpp" "CMakeFiles/kelp_ui.dir/ui/messagebox.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/messagebox.cpp.o.d"
  "/work/wt/house/wt2/ui/panel.cpp" "CMakeFiles/kelp_ui.dir/ui/panel.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/panel.cpp.o.d"
  "/work/wt/house/wt2/ui/state.cpp" "CMakeFiles/kelp_ui.dir/ui/state.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/state.cpp.o.d"
  "/work/wt/house/wt2/ui/widgets.cpp" "CMakeFiles/kelp_ui.dir/ui/widgets.cpp.o" "gcc" "CMakeFiles/kelp_ui.dir/ui/widgets.cpp.o.d"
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
