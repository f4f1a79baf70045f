file(REMOVE_RECURSE
  "CMakeFiles/kelp_ui.dir/ui/cycle.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/cycle.cpp.o.d"
  "CMakeFiles/kelp_ui.dir/ui/images.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/images.cpp.o.d"
  "CMakeFiles/kelp_ui.dir/ui/messagebox.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/messagebox.cpp.o.d"
  "CMakeFiles/kelp_ui.dir/ui/panel.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/panel.cpp.o.d"
  "CMakeFiles/kelp_ui.dir/ui/state.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/state.cpp.o.d"
  "CMakeFiles/kelp_ui.dir/ui/widgets.cpp.o"
  "CMakeFiles/kelp_ui.dir/ui/widgets.cpp.o.d"
  "libkelp_ui.a"
  "libkelp_ui.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_ui.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
