file(REMOVE_RECURSE
  "CMakeFiles/kelp_window.dir/icon.cpp.o"
  "CMakeFiles/kelp_window.dir/icon.cpp.o.d"
  "CMakeFiles/kelp_window.dir/keys.cpp.o"
  "CMakeFiles/kelp_window.dir/keys.cpp.o.d"
  "CMakeFiles/kelp_window.dir/layout.cpp.o"
  "CMakeFiles/kelp_window.dir/layout.cpp.o.d"
  "CMakeFiles/kelp_window.dir/openfile.cpp.o"
  "CMakeFiles/kelp_window.dir/openfile.cpp.o.d"
  "CMakeFiles/kelp_window.dir/options.cpp.o"
  "CMakeFiles/kelp_window.dir/options.cpp.o.d"
  "CMakeFiles/kelp_window.dir/optiontable.cpp.o"
  "CMakeFiles/kelp_window.dir/optiontable.cpp.o.d"
  "CMakeFiles/kelp_window.dir/places.cpp.o"
  "CMakeFiles/kelp_window.dir/places.cpp.o.d"
  "CMakeFiles/kelp_window.dir/record.cpp.o"
  "CMakeFiles/kelp_window.dir/record.cpp.o.d"
  "CMakeFiles/kelp_window.dir/screenshot.cpp.o"
  "CMakeFiles/kelp_window.dir/screenshot.cpp.o.d"
  "CMakeFiles/kelp_window.dir/settings.cpp.o"
  "CMakeFiles/kelp_window.dir/settings.cpp.o.d"
  "CMakeFiles/kelp_window.dir/startup.cpp.o"
  "CMakeFiles/kelp_window.dir/startup.cpp.o.d"
  "CMakeFiles/kelp_window.dir/title.cpp.o"
  "CMakeFiles/kelp_window.dir/title.cpp.o.d"
  "CMakeFiles/kelp_window.dir/window.cpp.o"
  "CMakeFiles/kelp_window.dir/window.cpp.o.d"
  "CMakeFiles/kelp_window.dir/xerrors.cpp.o"
  "CMakeFiles/kelp_window.dir/xerrors.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_window.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
