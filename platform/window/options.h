// The window program's command line: options that change the window, never the program in it.
#pragma once

#include <string>

constexpr int MaxScale = 16;  // the largest whole multiple of 320x200 --scale accepts

// What the command line asks for.
enum class CommandLineAction { Run, Help, Version, Invalid };

// The options as read; without any, the window program behaves as it always has.
struct WindowOptions {
  int scale = 0;  // whole multiple to open at; 0 picks one that fits the desktop
  bool fullscreen = false;
  const char* recordPath = nullptr;  // the script to record the session in; nullptr for none
};

// Reads argv[1] .. argv[argc - 1] into options. The whole line is checked first: any fault
// gives Invalid, with problem one line naming the first one; else Help if asked for, else
// Version if asked for, else Run. "--scale N" and "--scale=N" are the same, as for --record.
CommandLineAction parseWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                                     std::string& problem);

// --- Globals ---------------------------------------------------------------------------
extern const char UsageText[];    // the short usage, for standard error after a fault
extern const char HelpText[];     // --help: the usage, the options and the window's own keys
extern const char VersionText[];  // --version: the program's name and version, one line
