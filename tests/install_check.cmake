cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh staging root (DESTDIR) under a prefix, then checks what a
# desktop gets: every file in place, the menu entry and the metainfo valid, the icons of
# the right sizes, each manual page readable, the completion answering, and the installed
# executables running from there. Run with -DBUILD_DIR=... -DROOT=... -DPREFIX=/usr/local
# -DBINDIR=... -DDATADIR=... -DMANDIR=... -DPROGRAMS=a,b,...; the staging root is removed when all is well.
file(REMOVE_RECURSE "${ROOT}")

function(fail what)
  message(FATAL_ERROR "${what}\n(the installed tree is kept in ${ROOT})")
endfunction()

# Runs a command; its exit code must be 0 and its standard error free of the pattern.
function(expect_ok name bad_pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR (NOT bad_pattern STREQUAL "" AND "${out}${err}" MATCHES "${bad_pattern}"))
    fail("${name}: exit ${rc}\n${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(ENV{DESTDIR} "${ROOT}")
expect_ok("cmake --install" "" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")
unset(ENV{DESTDIR})
set(top "${ROOT}${PREFIX}")

string(REPLACE "," ";" programs "${PROGRAMS}")

set(wanted
  "${DATADIR}/applications/kelp-orbit.desktop"
  "${DATADIR}/metainfo/kelp-orbit.metainfo.xml"
  "${DATADIR}/mime/packages/kelp-orbit.xml"
  "${DATADIR}/bash-completion/completions/kelp-orbit"
  "${DATADIR}/doc/kelp-orbit/copyright"
  "${DATADIR}/doc/kelp-orbit/changelog.gz")
foreach(program IN LISTS programs)
  list(APPEND wanted "${BINDIR}/${program}" "${MANDIR}/man6/${program}.6.gz")
endforeach()
foreach(path IN LISTS wanted)
  if(NOT EXISTS "${top}/${path}")
    fail("not installed: ${top}/${path}")
  endif()
endforeach()

# The menu entry and the metainfo as the desktop's own tools check them.
expect_ok("desktop-file-validate" "error:" desktop-file-validate "${top}/${DATADIR}/applications/kelp-orbit.desktop")
if("kelp-orbit-explore" IN_LIST programs)
  expect_ok("desktop-file-validate explorer" "error:" desktop-file-validate
            "${top}/${DATADIR}/applications/kelp-orbit-explore.desktop")
endif()
file(READ "${top}/${DATADIR}/applications/kelp-orbit.desktop" entry)
foreach(line "Name=Kelp Orbit" "GenericName=Fractal Explorer" "Categories=Education;Science;Math;"
             "Icon=kelp-orbit" "Comment=")
  string(FIND "${entry}" "\n${line}" at)
  if(at EQUAL -1)
    fail("the menu entry lacks ${line}")
  endif()
endforeach()
if(NOT entry MATCHES "\nExec=kelp-orbit [^\n]*%f\n")
  fail("the menu entry's Exec does not hand over a file (%f):\n${entry}")
endif()
expect_ok("appstreamcli validate" "" appstreamcli validate --no-net "${top}/${DATADIR}/metainfo/kelp-orbit.metainfo.xml")
file(READ "${top}/${DATADIR}/metainfo/kelp-orbit.metainfo.xml" metainfo)
foreach(shot main-screen mandelbrot julia file-dialog)
  if(NOT metainfo MATCHES "<image>[^<]*/${shot}.png</image>")
    fail("the metainfo does not show the README's picture ${shot}.png")
  endif()
endforeach()

# The parameter files' type as the desktop's database reads it (built in the staging root).
expect_ok("update-mime-database" "" update-mime-database "${top}/${DATADIR}/mime")
file(READ "${top}/${DATADIR}/mime/globs2" globs)
if(NOT globs MATCHES "application/x-kelp-orbit-view:\\*\\.set")
  fail("the parameter files' type is not in the MIME database:\n${globs}")
endif()
string(FIND "${entry}" "\nMimeType=application/x-kelp-orbit-view;" at)
if(at EQUAL -1)
  fail("the menu entry does not open parameter files")
endif()

# Each icon a PNG of its size: width and height are the IHDR's first two words.
foreach(size 16 32 48 64 128 256)
  set(icon "${top}/${DATADIR}/icons/hicolor/${size}x${size}/apps/kelp-orbit.png")
  if(NOT EXISTS "${icon}")
    fail("no ${size}x${size} icon: ${icon}")
  endif()
  file(READ "${icon}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 8 wHex)
  string(SUBSTRING "${head}" 40 8 hHex)
  math(EXPR w "0x${wHex}")
  math(EXPR h "0x${hHex}")
  if(NOT head MATCHES "^89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
    fail("${icon} is not a ${size}x${size} PNG (${w}x${h})")
  endif()
endforeach()

# Each manual page readable by man, without a formatting warning, naming its program.
foreach(program IN LISTS programs)
  set(ENV{MANWIDTH} 80)
  expect_ok("man -l ${program}.6.gz" "warning:" man --warnings -P cat -l "${top}/${MANDIR}/man6/${program}.6.gz")
  if(NOT last_output MATCHES "NAME\n +${program} ")
    fail("the manual page of ${program} does not name it:\n${last_output}")
  endif()
endforeach()

# The completion offers the window's options (and the renderer's, when it is there).
set(completion_checks "kelp-orbit --s|--scale" "kelp-orbit --de|--desktop")
if("kelp-orbit-render" IN_LIST programs)
  list(APPEND completion_checks "kelp-orbit-render --h|--help")
endif()
if("kelp-orbit-movie" IN_LIST programs)
  list(APPEND completion_checks "kelp-orbit-movie --sh|--shard")
endif()
if("kelp-orbit-explore" IN_LIST programs)
  list(APPEND completion_checks "kelp-orbit-explore --no|--no-status")
endif()
foreach(check IN LISTS completion_checks)
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts 0 line)
  list(GET parts 1 want)
  string(REPLACE " " ";" words "${line}")
  list(GET words 0 program)
  string(REPLACE "-" "_" function "${program}")
  set(script "source /usr/share/bash-completion/bash_completion\n"
             "source '${top}/${DATADIR}/bash-completion/completions/${program}'\n"
             "COMP_WORDS=(${line}); COMP_CWORD=$((\${#COMP_WORDS[@]} - 1)); COMP_LINE='${line}'\n"
             "COMP_POINT=\${#COMP_LINE}; _${function}\n"
             "echo \"\${COMPREPLY[*]}\"\n")
  string(JOIN "" script ${script})
  expect_ok("bash completion of '${line}'" "" bash -c "${script}")
  if(NOT last_output MATCHES "(^| )${want}( |\n)")
    fail("completing '${line}' offers '${last_output}', not ${want}")
  endif()
endforeach()

# The installed executables run from there.
set(answers "kelp-orbit|--version|kelp-orbit 1.2" "kelp-orbit|-h|Usage: kelp-orbit"
            "kelp-orbit-replay|--help|usage: kelp-orbit-replay")
if("kelp-orbit-render" IN_LIST programs)
  list(APPEND answers "kelp-orbit-render|--version|kelp-orbit-render 1.2")
endif()
foreach(answer IN LISTS answers)
  string(REPLACE "|" ";" parts "${answer}")
  list(GET parts 0 exe)
  list(GET parts 1 arg)
  list(GET parts 2 want)
  execute_process(COMMAND "${top}/${BINDIR}/${exe}" ${arg} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "${want}" at)
  if(NOT rc EQUAL 0 OR NOT at EQUAL 0)
    fail("installed ${exe} ${arg}: exit ${rc}, output '${out}' '${err}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${ROOT}")
