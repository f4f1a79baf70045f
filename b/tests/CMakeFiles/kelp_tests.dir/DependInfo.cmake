
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/house/wt2/hosts/window/optiontable.cpp" "tests/CMakeFiles/kelp_tests.dir/__/hosts/window/optiontable.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/__/hosts/window/optiontable.cpp.o.d"
  "/work/wt/house/wt2/tests/support/inprocess.cpp" "tests/CMakeFiles/kelp_tests.dir/support/inprocess.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/support/inprocess.cpp.o.d"
  "/work/wt/house/wt2/tests/test_deep.cpp" "tests/CMakeFiles/kelp_tests.dir/test_deep.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_deep.cpp.o.d"
  "/work/wt/house/wt2/tests/test_dialog.cpp" "tests/CMakeFiles/kelp_tests.dir/test_dialog.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_dialog.cpp.o.d"
  "/work/wt/house/wt2/tests/test_drag.cpp" "tests/CMakeFiles/kelp_tests.dir/test_drag.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_drag.cpp.o.d"
  "/work/wt/house/wt2/tests/test_draw.cpp" "tests/CMakeFiles/kelp_tests.dir/test_draw.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_draw.cpp.o.d"
  "/work/wt/house/wt2/tests/test_file_writer.cpp" "tests/CMakeFiles/kelp_tests.dir/test_file_writer.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_file_writer.cpp.o.d"
  "/work/wt/house/wt2/tests/test_files_platform.cpp" "tests/CMakeFiles/kelp_tests.dir/test_files_platform.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_files_platform.cpp.o.d"
  "/work/wt/house/wt2/tests/test_fractal.cpp" "tests/CMakeFiles/kelp_tests.dir/test_fractal.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_fractal.cpp.o.d"
  "/work/wt/house/wt2/tests/test_hotspots.cpp" "tests/CMakeFiles/kelp_tests.dir/test_hotspots.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_hotspots.cpp.o.d"
  "/work/wt/house/wt2/tests/test_interaction.cpp" "tests/CMakeFiles/kelp_tests.dir/test_interaction.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_interaction.cpp.o.d"
  "/work/wt/house/wt2/tests/test_message_box_pictures.cpp" "tests/CMakeFiles/kelp_tests.dir/test_message_box_pictures.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_message_box_pictures.cpp.o.d"
  "/work/wt/house/wt2/tests/test_movie.cpp" "tests/CMakeFiles/kelp_tests.dir/test_movie.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_movie.cpp.o.d"
  "/work/wt/house/wt2/tests/test_options.cpp" "tests/CMakeFiles/kelp_tests.dir/test_options.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_options.cpp.o.d"
  "/work/wt/house/wt2/tests/test_panel.cpp" "tests/CMakeFiles/kelp_tests.dir/test_panel.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_panel.cpp.o.d"
  "/work/wt/house/wt2/tests/test_paramfile.cpp" "tests/CMakeFiles/kelp_tests.dir/test_paramfile.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_paramfile.cpp.o.d"
  "/work/wt/house/wt2/tests/test_pcx.cpp" "tests/CMakeFiles/kelp_tests.dir/test_pcx.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_pcx.cpp.o.d"
  "/work/wt/house/wt2/tests/test_plot.cpp" "tests/CMakeFiles/kelp_tests.dir/test_plot.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_plot.cpp.o.d"
  "/work/wt/house/wt2/tests/test_plot_replay.cpp" "tests/CMakeFiles/kelp_tests.dir/test_plot_replay.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_plot_replay.cpp.o.d"
  "/work/wt/house/wt2/tests/test_pointer.cpp" "tests/CMakeFiles/kelp_tests.dir/test_pointer.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_pointer.cpp.o.d"
  "/work/wt/house/wt2/tests/test_render.cpp" "tests/CMakeFiles/kelp_tests.dir/test_render.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_render.cpp.o.d"
  "/work/wt/house/wt2/tests/test_replay.cpp" "tests/CMakeFiles/kelp_tests.dir/test_replay.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_replay.cpp.o.d"
  "/work/wt/house/wt2/tests/test_replay_runs.cpp" "tests/CMakeFiles/kelp_tests.dir/test_replay_runs.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_replay_runs.cpp.o.d"
  "/work/wt/house/wt2/tests/test_restart.cpp" "tests/CMakeFiles/kelp_tests.dir/test_restart.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_restart.cpp.o.d"
  "/work/wt/house/wt2/tests/test_screen.cpp" "tests/CMakeFiles/kelp_tests.dir/test_screen.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_screen.cpp.o.d"
  "/work/wt/house/wt2/tests/test_startup_screen.cpp" "tests/CMakeFiles/kelp_tests.dir/test_startup_screen.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_startup_screen.cpp.o.d"
  "/work/wt/house/wt2/tests/test_support.cpp" "tests/CMakeFiles/kelp_tests.dir/test_support.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_support.cpp.o.d"
  "/work/wt/house/wt2/tests/test_text.cpp" "tests/CMakeFiles/kelp_tests.dir/test_text.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_text.cpp.o.d"
  "/work/wt/house/wt2/tests/test_view_file.cpp" "tests/CMakeFiles/kelp_tests.dir/test_view_file.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_view_file.cpp.o.d"
  "/work/wt/house/wt2/tests/test_widgets.cpp" "tests/CMakeFiles/kelp_tests.dir/test_widgets.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_widgets.cpp.o.d"
  "/work/wt/house/wt2/tests/test_window.cpp" "tests/CMakeFiles/kelp_tests.dir/test_window.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_window.cpp.o.d"
  "/work/wt/house/wt2/tests/test_window_command_line.cpp" "tests/CMakeFiles/kelp_tests.dir/test_window_command_line.cpp.o" "gcc" "tests/CMakeFiles/kelp_tests.dir/test_window_command_line.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_screen.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_direct.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/movie/CMakeFiles/kelp_movie.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/render/CMakeFiles/kelp_render.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/tests/CMakeFiles/kelp_test_support.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_app.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_files.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_ui.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_codec.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_fractal.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_gfx.dir/DependInfo.cmake"
  "/work/wt/house/wt2/b/CMakeFiles/kelp_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
