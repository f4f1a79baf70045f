// The window program's command line.
#include "platform/window/options.h"

#include <cstring>

#ifndef KELP_VERSION
// Parses the window program's arguments into WindowOptions and holds the texts for usage, help and
// version. parseWindowOptions walks the arguments once, with valueOption splitting off values and
// scaleValue checking the number. A fault ends the walk at once, while help and version are only
// remembered and decided after the last argument.
#define KELP_VERSION "1.2"
#endif

const char UsageText[] =
    "Usage: kelp-orbit [--scale N] [--fullscreen] [--record FILE]\n"
    "       kelp-orbit --help | --version\n";

const char HelpText[] =
    "Usage: kelp-orbit [--scale N] [--fullscreen] [--record FILE]\n"
    "       kelp-orbit --help | --version\n"
    "\n"
    "Explores the Mandelbrot set and its Julia sets in a window. The options change\n"
    "the window only; the program inside it stays the same.\n"
    "\n"
    "  --scale N       open the window at N times 320x200 (N from 1 to 16); without it,\n"
    "                  the largest whole multiple that fits the desktop\n"
    "  --fullscreen    start full screen\n"
    "  --record FILE   write the session to FILE as it runs, a script that\n"
    "                  kelp-orbit-replay plays back to the same screen\n"
    "  --help          show this help and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Keys of the window, which the program never sees:\n"
    "  Alt+Enter       full screen on and off\n"
    "  F11             the 4:3 picture of the old monitors (pixels 1.2 times as tall\n"
    "                  as wide) or square pixels\n"
    "  F12             save the 320x200 screen as KELP0001.PNG, KELP0002.PNG, ...\n"
    "                  (the first free name) in the working directory\n";

// Adjacent literals are joined at compile time, so a KELP_VERSION set by the build must be a
// quoted string.
const char VersionText[] = "kelp-orbit " KELP_VERSION;

namespace {
// A whole number from 1 to MaxScale in plain digits; 0 for anything else.
int scaleValue(const char* text) {
  if (*text == '\0') return 0;
  int value = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return 0;
    value = value * 10 + (*c - '0');
    // Checked after each digit, so value never exceeds 16 * 10 + 9 = 169 and a long run of digits
    // cannot overflow. "016" gives 16, "17" gives 0.
    if (value > MaxScale) return 0;
  }
  return value;
}

// An option that takes a value: "--name VALUE" or "--name=VALUE". Returns whether arg is
// this option; value is nullptr when it is but none follows.
bool valueOption(const char* name, const char* arg, int& i, int argc, const char* const* argv,
                 const char*& value) {
  const size_t length = std::strlen(name);
  if (std::strncmp(arg, name, length) != 0) return false;
  if (arg[length] == '=') {
    // "--record=" gives an empty string here, not nullptr, which is why the caller tests for both.
    value = arg + length + 1;
    return true;
  }
  // A longer word with the same beginning, such as "--scales", is not this option.
  if (arg[length] != '\0') return false;
  // Moves the caller's i on, so its loop does not read the value as an argument. Whatever follows
  // is taken: "--record --help" names a file "--help".
  value = i + 1 < argc ? argv[++i] : nullptr;
  return true;
}
}  // namespace

CommandLineAction parseWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                                     std::string& problem) {
  options = WindowOptions{};
  problem.clear();
  bool help = false, version = false, endOfOptions = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = nullptr;
    // The program takes no positional arguments, so a lone "-" and anything after "--" are
    // refused.
    if (endOfOptions || arg[0] != '-' || arg[1] == '\0') {
      problem = std::string("unexpected argument '") + arg + "'";
      return CommandLineAction::Invalid;
    }
    if (std::strcmp(arg, "--") == 0) {
      endOfOptions = true;
    } else if (std::strcmp(arg, "--help") == 0) {
      help = true;
    } else if (std::strcmp(arg, "--version") == 0) {
      version = true;
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      options.fullscreen = true;
    } else if (valueOption("--scale", arg, i, argc, argv, value)) {
      // A missing value and a bad number both become 0 and are refused below, so 0 in a valid
      // result means that --scale was not given.
      options.scale = value ? scaleValue(value) : 0;
      if (options.scale == 0) {
        problem = "--scale needs a whole number from 1 to " + std::to_string(MaxScale);
        return CommandLineAction::Invalid;
      }
    } else if (valueOption("--record", arg, i, argc, argv, value)) {
      if (!value || *value == '\0') {
        problem = "--record needs a file name";
        return CommandLineAction::Invalid;
      }
      // Points into argv, which must outlive options; if the option is repeated, the last one
      // wins.
      options.recordPath = value;
    } else {
      problem = std::string("unknown option '") + arg + "'";
      return CommandLineAction::Invalid;
    }
  }
  if (help) return CommandLineAction::Help;
  if (version) return CommandLineAction::Version;
  return CommandLineAction::Run;
}
