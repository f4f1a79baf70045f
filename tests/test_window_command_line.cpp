// The window program's command line as a user types it: answers that need no display.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run.h"

TEST(WindowCommandLine, AnswersAndFaultsNeedNoDisplay) {
  struct Case {
    std::string args;
    int exitCode;
    std::string outStart;  // standard output begins with this ("" : it is empty)
    std::string errStart;  // standard error begins with this ("" : it is empty)
  };
  const std::string usage =
      "Usage: kelp-orbit [--scale N] [--fullscreen] [--record FILE]\n"
      "       kelp-orbit --help | --version\n";
  const Case cases[] = {
      {"--help", 0, usage, ""},
      {"--version", 0, "kelp-orbit 1.2\n", ""},
      {"--scale=3 --help", 0, usage, ""},
      {"--bogus", 2, "", "kelp-orbit: unknown option '--bogus'\n" + usage},
      {"--scale 0", 2, "", "kelp-orbit: --scale needs a whole number from 1 to 16\n" + usage},
      {"--scale", 2, "", "kelp-orbit: --scale needs a whole number from 1 to 16\n" + usage},
      {"--fullscreen picture.set", 2, "", "kelp-orbit: unexpected argument 'picture.set'\n" + usage},
      {"--help --record", 2, "", "kelp-orbit: --record needs a file name\n" + usage},
      {"--record /nonexistent-kelp-dir/session.txt", 1, "",
       "kelp-orbit: cannot write /nonexistent-kelp-dir/session.txt: "},
  };
  for (const Case& c : cases) {
    const RunResult r = runCommandInScratch("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                            std::string(KELP_WINDOW_EXE) + "' " + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out.rfind(c.outStart, 0), 0u) << c.args << "\n" << r.out;
    EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << c.args << "\n" << r.err;
    if (c.outStart.empty()) {
      EXPECT_EQ(r.out, "") << c.args;
    }
    if (c.errStart.empty()) {
      EXPECT_EQ(r.err, "") << c.args;
    }
    // A fault is the one line naming it and the usage; a file that cannot be written, one line.
    if (c.exitCode == 2) {
      EXPECT_EQ(r.err, c.errStart) << c.args;
    }
    if (c.exitCode == 1) {
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

TEST(WindowCommandLine, HelpDescribesTheWindowsKeys) {
  const RunResult r = runCommandInScratch("'" + std::string(KELP_WINDOW_EXE) + "' --help");
  ASSERT_EQ(r.exitCode, 0);
  for (const char* word :
       {"--scale N", "--fullscreen", "--record FILE", "--version", "Alt+Enter", "F11", "F12"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}
