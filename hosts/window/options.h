// The window program's command line: options that change the window, never the program in it.
#pragma once

#include <string>

constexpr int MaxScale = 16;  // the largest whole multiple of 320x200 --scale accepts

// What the command line asks for.
enum class CommandLineAction { Run, Help, Version, Invalid };

// The options as read; without any, the window program behaves as it always has.
struct WindowOptions {
  int scale = 0;            // whole multiple to open at; 0: the remembered one, or one that fits the desktop
  bool fullscreen = false;  // start full screen whatever was remembered
  std::string recordPath;   // the script to record the session in; empty for none
  std::string dir;  // the working directory for the program's files; empty: --desktop's or the current one
  bool desktop = false;  // started from the desktop menu: work in the findable folder
  std::string file;      // the parameter file to start with; empty for none
};

// Reads argv[1] .. argv[argc - 1] into options. The whole line is checked first: any fault
// gives Invalid, with problem one line naming it (an unknown option or a second file name
// before a bad value); else Help if asked for, else Version if asked for, else Run.
// "--scale N" and "--scale=N" are the same, as for --record and --dir; of a repeated option
// the last one counts. One argument that is not an option is the parameter file.
CommandLineAction parseWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                                     std::string& problem);

// --- Globals ---------------------------------------------------------------------------
extern const char UsageText[];    // the short usage, for standard error after a fault
extern const std::string HelpText;  // --help: the usage, the options and the window's own keys
extern const char VersionText[];  // --version: the program's name and version, one line
