
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/hosts/replay/optiontable.cpp" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/hosts/replay/optiontable.cpp.o" "gcc" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/hosts/replay/optiontable.cpp.o.d"
  "/work/wt/house/wt2/hosts/window/optiontable.cpp" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/hosts/window/optiontable.cpp.o" "gcc" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/hosts/window/optiontable.cpp.o.d"
  "/work/wt/house/wt2/movie/optiontable.cpp" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/movie/optiontable.cpp.o" "gcc" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/movie/optiontable.cpp.o.d"
  "/work/wt/house/wt2/render/optiontable.cpp" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/render/optiontable.cpp.o" "gcc" "desktop/CMakeFiles/kelp-orbit-docs.dir/__/render/optiontable.cpp.o.d"
  "/work/wt/house/wt2/desktop/options_docs.cpp" "desktop/CMakeFiles/kelp-orbit-docs.dir/options_docs.cpp.o" "gcc" "desktop/CMakeFiles/kelp-orbit-docs.dir/options_docs.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
