
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/movie/command.cpp" "movie/CMakeFiles/kelp_movie.dir/command.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/command.cpp.o.d"
  "/work/wt/house/wt2/movie/encode.cpp" "movie/CMakeFiles/kelp_movie.dir/encode.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/encode.cpp.o.d"
  "/work/wt/house/wt2/movie/optiontable.cpp" "movie/CMakeFiles/kelp_movie.dir/optiontable.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/optiontable.cpp.o.d"
  "/work/wt/house/wt2/movie/path.cpp" "movie/CMakeFiles/kelp_movie.dir/path.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/path.cpp.o.d"
  "/work/wt/house/wt2/movie/picture.cpp" "movie/CMakeFiles/kelp_movie.dir/picture.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/picture.cpp.o.d"
  "/work/wt/house/wt2/movie/resample.cpp" "movie/CMakeFiles/kelp_movie.dir/resample.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/resample.cpp.o.d"
  "/work/wt/house/wt2/movie/view.cpp" "movie/CMakeFiles/kelp_movie.dir/view.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/view.cpp.o.d"
  "/work/wt/house/wt2/movie/work.cpp" "movie/CMakeFiles/kelp_movie.dir/work.cpp.o" "gcc" "movie/CMakeFiles/kelp_movie.dir/work.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/render/CMakeFiles/kelp_render.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
