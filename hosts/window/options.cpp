// The window program's command line, read with CLI11; the texts and faults are our own.
#include "hosts/window/options.h"

#include <CLI/CLI.hpp>
#include <cstring>

#include "cli/cli11.h"
#include "hosts/window/optiontable.h"

// Turns argv into a WindowOptions and a single CommandLineAction. parseWindowOptions binds rows of
// WindowOptionTable to variables, lets CLI11 parse, then checks leftover arguments, the scale,
// empty values and a recording combined with a file; the first fault found ends it with Invalid
// and one line in problem. Faults thrown by CLI11 itself pass through problemOf for rewording.
// Help and version are looked at last, so they win only on a faultless line.
#define KELP_USAGE                                                                         \
  "Usage: kelp-orbit [--scale N] [--fullscreen] [--dir DIR] [--desktop] [--record FILE]\n" \
  "                  [FILE.SET]\n"                                                         \
  "       kelp-orbit --help | --version\n"

const char UsageText[] = KELP_USAGE;

// The usage is a macro so that the compiler can join it to the literals next to it, which a char
// array would not allow.
const std::string HelpText =
    KELP_USAGE
    "\n"
    "Explores the Mandelbrot set and its Julia sets in a window. The options change\n"
    "the window only; the program inside it stays the same.\n"
    "\n" +
    helpLinesOf(WindowOptionTable) +
    "\n"
    "Keys of the window, which the program never sees:\n"
    "  Alt+Enter       full screen on and off\n"
    "  F11             the 4:3 picture of the old monitors (pixels 1.2 times as tall\n"
    "                  as wide) or square pixels\n"
    "  F12             save the 320x200 screen as KELP0001.PNG, KELP0002.PNG, ...\n"
    "                  (the first free name) in the working directory\n"
    "  Shift+F12       save the last plot's view at 1800x1800 under the next such name\n"
    "\n"
    "A .SET file dropped on the window is loaded while the main screen waits (no box,\n"
    "no dialog open). The scale, full screen and 4:3 choices are remembered in\n"
    "$XDG_CONFIG_HOME/kelp-orbit/settings (~/.config/kelp-orbit/settings).\n";

const char VersionText[] = "kelp-orbit " KELP_VERSION;

namespace {
// A whole number from 1 to MaxScale in plain digits; 0 for anything else.
int scaleValue(const std::string& text) {
  if (text.empty()) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps value at 16 or less before the next multiplication, so a long
    // row of digits cannot overflow: "17" goes 1, then 17, and gives 0.
    if (value > MaxScale) return 0;
  }
  return value;
}

const std::string ScaleProblem = "--scale needs a whole number from 1 to " + std::to_string(MaxScale);

// CLI11 names the option of a missing value but not the argument of a flag given a value;
// both become the faults the program has always named.
std::string problemOf(const CLI::ParseError& error, int argc, const char* const* argv) {
  const std::string what = error.what();
  // Only a message that begins with the option's name counts as its missing value.
  for (const char* option : {"--scale", "--record", "--dir"}) {
    if (what.rfind(option, 0) != 0) continue;
    if (std::strcmp(option, "--scale") == 0) return ScaleProblem;
    return std::string(option) +
           (std::strcmp(option, "--dir") == 0 ? " needs a folder" : " needs a file name");
  }
  // The comparison includes the equals sign, so "--help=1" is reported as an unknown option while
  // a plain "--help" is passed over.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && argv[i][1] == '-' && std::strchr(argv[i], '='))
      for (const char* flag : {"--fullscreen=", "--desktop=", "--help=", "--version="})
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
          return std::string("unknown option '") + argv[i] + "'";
  return what;
}
}  // namespace

CommandLineAction parseWindowOptions(int argc, const char* const* argv, WindowOptions& options,
                                     std::string& problem) {
  options = WindowOptions{};
  problem.clear();
  CLI::App app;
  // Removes CLI11's built-in help, which would otherwise claim --help and end the parse before the
  // rest of the line is checked.
  app.set_help_flag();
  // Unknown arguments then stay in remaining() instead of throwing, and the loop below words the
  // fault.
  app.allow_extras();
  bool help = false, version = false;
  std::string scale;
  const OptionTable& rows = WindowOptionTable;
  addFlagRow(app, rows, "--help", help)->disable_flag_override();
  addFlagRow(app, rows, "--version", version)->disable_flag_override();
  addFlagRow(app, rows, "--fullscreen", options.fullscreen)->disable_flag_override();
  addFlagRow(app, rows, "--desktop", options.desktop)->disable_flag_override();
  const auto last = CLI::MultiOptionPolicy::TakeLast;
  // Bound as text, so that scaleValue alone decides what a valid number is.
  CLI::Option* scaleOption = addOptionRow(app, rows, "--scale", scale)->multi_option_policy(last);
  addOptionRow(app, rows, "--record", options.recordPath)->multi_option_policy(last);
  addOptionRow(app, rows, "--dir", options.dir)->multi_option_policy(last);
  addOptionRow(app, rows, "file", options.file);
  try {
    // CLI11 takes the arguments last first from a vector.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::reverse(args.begin(), args.end());
    app.parse(args);
  } catch (const CLI::ParseError& error) {
    problem = problemOf(error, argc, argv);
    return CommandLineAction::Invalid;
  }
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    // A lone "-" has size 1 and so counts as an unexpected argument, not as an option.
    problem =
        (extra.size() > 1 && extra[0] == '-' ? "unknown option '" : "unexpected argument '") + extra + "'";
    return CommandLineAction::Invalid;
  }
  // The count tells an absent --scale, which leaves 0 for the remembered size, from a given value
  // that scaleValue turned into 0.
  if (scaleOption->count() > 0) {
    options.scale = scaleValue(scale);
    if (options.scale == 0) {
      problem = ScaleProblem;
      return CommandLineAction::Invalid;
    }
  }
  // An empty path means no recording elsewhere, so without this check an empty value would
  // silently record nothing.
  if (options.recordPath.empty() && app.count("--record") > 0) {
    problem = "--record needs a file name";
    return CommandLineAction::Invalid;
  }
  if (options.dir.empty() && app.count("--dir") > 0) {
    problem = "--dir needs a folder";
    return CommandLineAction::Invalid;
  }
  // A recording replays from the program's own start, which knows no file.
  if (!options.recordPath.empty() && !options.file.empty()) {
    problem = "--record starts where the program starts: load " + options.file + " through the file dialog";
    return CommandLineAction::Invalid;
  }
  if (help) return CommandLineAction::Help;
  if (version) return CommandLineAction::Version;
  return CommandLineAction::Run;
}
