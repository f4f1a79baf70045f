file(REMOVE_RECURSE
  "CMakeFiles/kelp_app.dir/app/clicks.cpp.o"
  "CMakeFiles/kelp_app.dir/app/clicks.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/drag.cpp.o"
  "CMakeFiles/kelp_app.dir/app/drag.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/hostfiles.cpp.o"
  "CMakeFiles/kelp_app.dir/app/hostfiles.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/main.cpp.o"
  "CMakeFiles/kelp_app.dir/app/main.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/mouse.cpp.o"
  "CMakeFiles/kelp_app.dir/app/mouse.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/poster.cpp.o"
  "CMakeFiles/kelp_app.dir/app/poster.cpp.o.d"
  "CMakeFiles/kelp_app.dir/app/state.cpp.o"
  "CMakeFiles/kelp_app.dir/app/state.cpp.o.d"
  "libkelp_app.a"
  "libkelp_app.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_app.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
