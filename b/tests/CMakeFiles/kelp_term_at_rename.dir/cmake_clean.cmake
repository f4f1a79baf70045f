file(REMOVE_RECURSE
  "CMakeFiles/kelp_term_at_rename.dir/support/term_at_rename.cpp.o"
  "CMakeFiles/kelp_term_at_rename.dir/support/term_at_rename.cpp.o.d"
  "libkelp_term_at_rename.pdb"
  "libkelp_term_at_rename.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_term_at_rename.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
