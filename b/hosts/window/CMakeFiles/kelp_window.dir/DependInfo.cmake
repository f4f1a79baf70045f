
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/hosts/window/icon.cpp" "hosts/window/CMakeFiles/kelp_window.dir/icon.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/icon.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/keys.cpp" "hosts/window/CMakeFiles/kelp_window.dir/keys.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/keys.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/layout.cpp" "hosts/window/CMakeFiles/kelp_window.dir/layout.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/layout.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/openfile.cpp" "hosts/window/CMakeFiles/kelp_window.dir/openfile.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/openfile.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/options.cpp" "hosts/window/CMakeFiles/kelp_window.dir/options.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/options.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/optiontable.cpp" "hosts/window/CMakeFiles/kelp_window.dir/optiontable.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/optiontable.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/places.cpp" "hosts/window/CMakeFiles/kelp_window.dir/places.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/places.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/record.cpp" "hosts/window/CMakeFiles/kelp_window.dir/record.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/record.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/screenshot.cpp" "hosts/window/CMakeFiles/kelp_window.dir/screenshot.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/screenshot.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/settings.cpp" "hosts/window/CMakeFiles/kelp_window.dir/settings.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/settings.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/startup.cpp" "hosts/window/CMakeFiles/kelp_window.dir/startup.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/startup.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/title.cpp" "hosts/window/CMakeFiles/kelp_window.dir/title.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/title.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/window.cpp" "hosts/window/CMakeFiles/kelp_window.dir/window.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/window.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/xerrors.cpp" "hosts/window/CMakeFiles/kelp_window.dir/xerrors.cpp.o" "gcc" "hosts/window/CMakeFiles/kelp_window.dir/xerrors.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
