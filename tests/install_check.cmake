# Installs the build into a fresh prefix: both executables must land in its bin directory
# and run from there. Run with -DBUILD_DIR=... -DPREFIX=... -DBINDIR=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

# Each executable and the first line it must answer to its argument.
set(answers "kelp-orbit|--version|kelp-orbit 1.2" "kelp-orbit-replay|--help|usage: kelp-orbit-replay"
            "kelp-orbit-render|--version|kelp-orbit-render 1.2")
foreach(answer IN LISTS answers)
  string(REPLACE "|" ";" parts "${answer}")
  list(GET parts 0 exe)
  list(GET parts 1 arg)
  list(GET parts 2 want)
  set(path "${PREFIX}/${BINDIR}/${exe}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${exe} is not installed as ${path}")
  endif()
  execute_process(COMMAND "${path}" ${arg} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "${want}" at)
  if(NOT rc EQUAL 0 OR NOT at EQUAL 0)
    message(FATAL_ERROR "installed ${exe} ${arg}: exit ${rc}, output '${out}' '${err}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
