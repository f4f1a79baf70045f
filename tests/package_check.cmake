cmake_minimum_required(VERSION 3.25)
# Builds the .deb as `make package` does, into a fresh folder, and lets lintian judge it:
# no error, dependencies worked out from the executables. Run with -DBUILD_DIR=... -DOUT=...;
# the folder is removed when all is well.
file(REMOVE_RECURSE "${OUT}")
# The tools' own temporary files (lintian leaves one behind) go and stay with the folder.
file(MAKE_DIRECTORY "${OUT}/tmp")
set(in_out_tmp ${CMAKE_COMMAND} -E env TMPDIR=${OUT}/tmp)
function(fail what)
  message(FATAL_ERROR "${what}\n(kept in ${OUT})")
endfunction()
execute_process(COMMAND ${in_out_tmp} cpack --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  fail("cpack made ${count} packages (exit ${rc}):\n${out}${err}")
endif()
execute_process(COMMAND dpkg-deb --field ${debs} Depends RESULT_VARIABLE rc OUTPUT_VARIABLE depends)
if(NOT rc EQUAL 0 OR NOT depends MATCHES "libsdl2" OR NOT depends MATCHES "libpng")
  fail("the package's dependencies are not those of its executables: '${depends}'")
endif()
execute_process(COMMAND ${in_out_tmp} lintian ${debs} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)E: ")
  fail("lintian finds errors in ${debs} (exit ${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
