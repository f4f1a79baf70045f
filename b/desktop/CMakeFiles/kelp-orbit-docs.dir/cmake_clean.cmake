file(REMOVE_RECURSE
  "CMakeFiles/kelp-orbit-docs.dir/__/hosts/replay/optiontable.cpp.o"
  "CMakeFiles/kelp-orbit-docs.dir/__/hosts/replay/optiontable.cpp.o.d"
  "CMakeFiles/kelp-orbit-docs.dir/__/hosts/window/optiontable.cpp.o"
  "CMakeFiles/kelp-orbit-docs.dir/__/hosts/window/optiontable.cpp.o.d"
  "CMakeFiles/kelp-orbit-docs.dir/__/movie/optiontable.cpp.o"
  "CMakeFiles/kelp-orbit-docs.dir/__/movie/optiontable.cpp.o.d"
  "CMakeFiles/kelp-orbit-docs.dir/__/render/optiontable.cpp.o"
  "CMakeFiles/kelp-orbit-docs.dir/__/render/optiontable.cpp.o.d"
  "CMakeFiles/kelp-orbit-docs.dir/options_docs.cpp.o"
  "CMakeFiles/kelp-orbit-docs.dir/options_docs.cpp.o.d"
  "kelp-orbit-docs"
  "kelp-orbit-docs.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp-orbit-docs.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
