file(REMOVE_RECURSE
  "CMakeFiles/kelp_kill_at_fsync.dir/support/kill_at_fsync.cpp.o"
  "CMakeFiles/kelp_kill_at_fsync.dir/support/kill_at_fsync.cpp.o.d"
  "libkelp_kill_at_fsync.pdb"
  "libkelp_kill_at_fsync.so"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_kill_at_fsync.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
