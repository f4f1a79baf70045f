// The window program's command line, read by parseWindowOptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/options.h"

namespace {

// Runs parseWindowOptions over tables of argument lists and compares the returned action, the
// filled options and the problem text. parse builds an argument vector as main would receive it
// and gathers the three results in a Parsed; joined labels a failing row with its arguments. One
// table holds lines that are accepted and must leave the problem empty, the other holds lines that
// must give Invalid and one exact message. The last test looks at the help, usage and version
// texts alone, without parsing.
struct Parsed {
  CommandLineAction action;
  WindowOptions options;
  std::string problem;
};

// argv only borrows the characters of args, so the caller's strings must live until the parser
// returns.
Parsed parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"kelp-orbit"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  // The closing null is left out of the count passed below: {"--scale", "3"} makes four entries
  // and a count of 3, the program name included.
  argv.push_back(nullptr);
  Parsed p;
  // Each preset differs from what an empty command line must give (0, false or ""), so a field the
  // parser leaves untouched fails its row.
  p.options.scale = -1;  // parseWindowOptions must start from the defaults
  p.options.fullscreen = true;
  p.options.recordPath = "stale";
  p.options.dir = "stale";
  p.options.file = "stale";
  p.options.desktop = true;
  p.action = parseWindowOptions(static_cast<int>(argv.size()) - 1, argv.data(), p.options, p.problem);
  return p;
}

// The brackets show where each argument ends: {"--scale", ""} prints as [--scale][], and a leading
// space stays visible in [--scale][ 3].
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

// Help and Version rows check the options too: {"--scale=2", "-V"} must still store the 2.
TEST(WindowOptions, ValidLinesFillTheOptions) {
  struct Case {
    std::vector<std::string> args;
    CommandLineAction action;
    // 0 stands for no --scale given; it can't be confused with a chosen scale, since those run
    // from 1 to 16.
    int scale;
    bool fullscreen;
    std::string record, dir, file;  // "": none
    // The default lets rows without --desktop leave out this last value.
    bool desktop = false;
  };
  // The row {"--record", "--scale"} expects scale 0 and no problem: the second argument is used up
  // as the file name and isn't read again as an option lacking its number.
  const Case cases[] = {
      {{}, CommandLineAction::Run, 0, false, "", "", ""},
      {{"--scale", "3"}, CommandLineAction::Run, 3, false, "", "", ""},
      {{"--scale=3"}, CommandLineAction::Run, 3, false, "", "", ""},
      {{"--scale", "1"}, CommandLineAction::Run, 1, false, "", "", ""},
      {{"--scale=16"}, CommandLineAction::Run, 16, false, "", "", ""},
      {{"--scale", "04"}, CommandLineAction::Run, 4, false, "", "", ""},
      {{"--scale", "010"}, CommandLineAction::Run, 10, false, "", "", ""},  // decimal, never octal
      {{"--scale", "2", "--scale=5"}, CommandLineAction::Run, 5, false, "", "", ""},  // the last one counts
      {{"--fullscreen"}, CommandLineAction::Run, 0, true, "", "", ""},
      {{"--record", "session.txt"}, CommandLineAction::Run, 0, false, "session.txt", "", ""},
      {{"--record=dir/a b.txt"}, CommandLineAction::Run, 0, false, "dir/a b.txt", "", ""},
      {{"--record", "--scale"}, CommandLineAction::Run, 0, false, "--scale", "", ""},  // the value, whatever
                                                                                       // it looks like
      {{"--record=-"}, CommandLineAction::Run, 0, false, "-", "", ""},
      {{"--fullscreen", "--record", "r.txt", "--scale=2"}, CommandLineAction::Run, 2, true, "r.txt", "", ""},
      {{"--scale", "2", "--"}, CommandLineAction::Run, 2, false, "", "", ""},
      {{"--dir", "pictures/kelp"}, CommandLineAction::Run, 0, false, "", "pictures/kelp", ""},
      {{"--dir=a", "--dir", "b"}, CommandLineAction::Run, 0, false, "", "b", ""},
      {{"--desktop"}, CommandLineAction::Run, 0, false, "", "", "", true},
      {{"MANDEL1.SET"}, CommandLineAction::Run, 0, false, "", "", "MANDEL1.SET"},
      {{"--scale", "2", "views/a b.set"}, CommandLineAction::Run, 2, false, "", "", "views/a b.set"},
      {{"--", "--scale=3.SET"}, CommandLineAction::Run, 0, false, "", "", "--scale=3.SET"},  // a name after
                                                                                             // --
      {{"--desktop", "/home/u/x.SET", "--fullscreen"},
       CommandLineAction::Run,
       0,
       true,
       "",
       "",
       "/home/u/x.SET",
       true},
      {{"--help"}, CommandLineAction::Help, 0, false, "", "", ""},
      {{"-h"}, CommandLineAction::Help, 0, false, "", "", ""},
      {{"--version"}, CommandLineAction::Version, 0, false, "", "", ""},
      {{"-V"}, CommandLineAction::Version, 0, false, "", "", ""},
      {{"--version", "--help"}, CommandLineAction::Help, 0, false, "", "", ""},  // help first
      {{"--scale=2", "-V"}, CommandLineAction::Version, 2, false, "", "", ""},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    // The problem text is added so that a line wrongly refused also shows the parser's reason.
    EXPECT_EQ(p.action, c.action) << joined(c.args) << ": " << p.problem;
    EXPECT_EQ(p.problem, "") << joined(c.args);
    EXPECT_EQ(p.options.scale, c.scale) << joined(c.args);
    EXPECT_EQ(p.options.fullscreen, c.fullscreen) << joined(c.args);
    EXPECT_EQ(p.options.recordPath, c.record) << joined(c.args);
    EXPECT_EQ(p.options.dir, c.dir) << joined(c.args);
    EXPECT_EQ(p.options.file, c.file) << joined(c.args);
    EXPECT_EQ(p.options.desktop, c.desktop) << joined(c.args);
  }
}

TEST(WindowOptions, FaultsNameOneAndOutrankHelp) {
  // One text serves a missing, empty, malformed or out-of-range value. The twenty-digit row
  // exceeds 64 bits, so it must be refused and not wrap round into the range.
  const std::string scale = "--scale needs a whole number from 1 to 16";
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // A value is taken before anything else is judged: in {"--scale", "-3"} the -3 is a bad number,
  // not an unknown option, and in {"--scale", "3", "4.SET", "5"} the 3 belongs to --scale, 4.SET
  // is the file and only 5 is left over.
  const Case cases[] = {
      {{"--scale"}, scale},
      {{"--scale="}, scale},
      {{"--scale", "0"}, scale},
      {{"--scale", "17"}, scale},
      {{"--scale", "99999999999999999999"}, scale},
      {{"--scale", "-3"}, scale},
      {{"--scale", "+3"}, scale},
      {{"--scale", "3x"}, scale},
      {{"--scale", " 3"}, scale},
      {{"--scale", "2.5"}, scale},
      {{"--scale", ""}, scale},
      {{"--record"}, "--record needs a file name"},
      {{"--record="}, "--record needs a file name"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--dir"}, "--dir needs a folder"},
      {{"--dir", ""}, "--dir needs a folder"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-s", "3"}, "unknown option '-s'"},
      {{"-H"}, "unknown option '-H'"},
      {{"--scales=3"}, "unknown option '--scales=3'"},
      {{"--fullscreen=yes"}, "unknown option '--fullscreen=yes'"},
      {{"--desktop=no"}, "unknown option '--desktop=no'"},
      {{"--help=all"}, "unknown option '--help=all'"},
      {{"--Help"}, "unknown option '--Help'"},
      {{"a.SET", "b.SET"}, "unexpected argument 'b.SET'"},
      {{"--scale", "3", "4.SET", "5"}, "unexpected argument '5'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},        // a fault outranks help
      {{"--version", "x.SET", "y"}, "unexpected argument 'y'"},   // and the version
      {{"--scale", "0", "--bogus"}, "unknown option '--bogus'"},  // an unknown option is named first
      {{"--record", "r.txt", "V.SET"},
       "--record starts where the program starts: load V.SET through the file dialog"},
  };
  // Only the action and the message are checked here; what the options hold after a fault is left
  // open.
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.action, CommandLineAction::Invalid) << joined(c.args);
    EXPECT_EQ(p.problem, c.problem) << joined(c.args);
  }
}

TEST(WindowOptions, TextsNameEveryOptionAndTheWindowsKeys) {
  const std::string help = HelpText, usage = UsageText;
  // These are matched literally, value names included, and both texts must hold each one.
  for (const char* option : {"--scale N", "--fullscreen", "--dir DIR", "--desktop", "--record FILE",
                             "FILE.SET", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  for (const char* key : {"Alt+Enter", "F11", "F12", "Shift+F12"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  // Searching backwards from position 0 can match only at the very start, so a usage text further
  // down in the help gives npos and fails.
  EXPECT_EQ(help.rfind(usage, 0), 0u) << "help begins with the usage";
  // As the help begins with the usage, this line end also makes whatever follows it there start on
  // a new line.
  EXPECT_EQ(usage.back(), '\n');
  // The comparison is exact, so unlike the usage this text carries no line end of its own.
  EXPECT_EQ(std::string(VersionText), "kelp-orbit 1.2");
}

}  // namespace
