file(REMOVE_RECURSE
  "CMakeFiles/kelp_movie.dir/command.cpp.o"
  "CMakeFiles/kelp_movie.dir/command.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/encode.cpp.o"
  "CMakeFiles/kelp_movie.dir/encode.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/optiontable.cpp.o"
  "CMakeFiles/kelp_movie.dir/optiontable.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/path.cpp.o"
  "CMakeFiles/kelp_movie.dir/path.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/picture.cpp.o"
  "CMakeFiles/kelp_movie.dir/picture.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/resample.cpp.o"
  "CMakeFiles/kelp_movie.dir/resample.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/view.cpp.o"
  "CMakeFiles/kelp_movie.dir/view.cpp.o.d"
  "CMakeFiles/kelp_movie.dir/work.cpp.o"
  "CMakeFiles/kelp_movie.dir/work.cpp.o.d"
  "libkelp_movie.a"
  "libkelp_movie.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_movie.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
