file(REMOVE_RECURSE
  "CMakeFiles/kelp_codec.dir/codec/paramcodec.cpp.o"
  "CMakeFiles/kelp_codec.dir/codec/paramcodec.cpp.o.d"
  "CMakeFiles/kelp_codec.dir/codec/pcxcodec.cpp.o"
  "CMakeFiles/kelp_codec.dir/codec/pcxcodec.cpp.o.d"
  "libkelp_codec.a"
  "libkelp_codec.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kelp_codec.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
