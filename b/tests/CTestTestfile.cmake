# CMake generated Testfile for 
# Source directory: /work/wt/house/wt2/tests
# Build directory: /work/wt/house/wt2/b/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt/house/wt2/b/tests/kelp_tests[1]_include.cmake")
include("/work/wt/house/wt2/b/tests/kelp_window_tests[1]_include.cmake")
include("/work/wt/house/wt2/b/tests/kelp_e2e_tests[1]_include.cmake")
add_test([=[WebPage.IconOf48IsTheDesktops]=] "/usr/bin/cmake" "-E" "compare_files" "/work/wt/house/wt2/b/desktop/icons/48x48/apps/kelp-orbit.png" "/work/wt/house/wt2/hosts/web/site/icons/kelp-orbit-48.png")
set_tests_properties([=[WebPage.IconOf48IsTheDesktops]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;93;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[WebPage.IconOf128IsTheDesktops]=] "/usr/bin/cmake" "-E" "compare_files" "/work/wt/house/wt2/b/desktop/icons/128x128/apps/kelp-orbit.png" "/work/wt/house/wt2/hosts/web/site/icons/kelp-orbit-128.png")
set_tests_properties([=[WebPage.IconOf128IsTheDesktops]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;93;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[WebPage.IconOf256IsTheDesktops]=] "/usr/bin/cmake" "-E" "compare_files" "/work/wt/house/wt2/b/desktop/icons/256x256/apps/kelp-orbit.png" "/work/wt/house/wt2/hosts/web/site/icons/kelp-orbit-256.png")
set_tests_properties([=[WebPage.IconOf256IsTheDesktops]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;93;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[Deps.MakeRunInstallsWhatRunningNeedsMakeTestAll]=] "/usr/bin/cmake" "-DSCRIPT=/work/wt/house/wt2/tools/install-deps.sh" "-P" "/work/wt/house/wt2/tests/deps_check.cmake")
set_tests_properties([=[Deps.MakeRunInstallsWhatRunningNeedsMakeTestAll]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;99;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[Install.IntoAFreshPrefixForTheDesktop]=] "/usr/bin/cmake" "-DBUILD_DIR=/work/wt/house/wt2/b" "-DROOT=/work/wt/house/wt2/b/tests/install-check" "-DPREFIX=/usr/local" "-DBINDIR=bin" "-DDATADIR=share" "-DMANDIR=share/man" "-DPROGRAMS=kelp-orbit,kelp-orbit-replay,kelp-orbit-render,kelp-orbit-movie" "-P" "/work/wt/house/wt2/tests/install_check.cmake")
set_tests_properties([=[Install.IntoAFreshPrefixForTheDesktop]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;111;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[Install.DebianPackageLintianAccepts]=] "/usr/bin/cmake" "-DBUILD_DIR=/work/wt/house/wt2/b" "-DOUT=/work/wt/house/wt2/b/tests/package-check" "-P" "/work/wt/house/wt2/tests/package_check.cmake")
set_tests_properties([=[Install.DebianPackageLintianAccepts]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;119;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
add_test([=[Render.NoFusedMultiplyAddInTheEngine]=] "sh" "-c" "objdump -d \"\$0\" | awk '/vmulpd/ { m = 1 } /vfn?m(add|sub)/ { f = 1; print } END { exit !(m && !f) }'" "/work/wt/house/wt2/b/render/kelp-orbit-render")
set_tests_properties([=[Render.NoFusedMultiplyAddInTheEngine]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/house/wt2/tests/CMakeLists.txt;143;add_test;/work/wt/house/wt2/tests/CMakeLists.txt;0;")
