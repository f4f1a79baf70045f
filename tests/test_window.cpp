// The window program as a user starts it, where no window can be opened.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run.h"

TEST(WindowProgram, WithoutADisplayItSaysWhyInOneLineAndFails) {
  const std::string exe = KELP_WINDOW_EXE;
  // No X server, no Wayland: SDL's own choice of drivers finds none.
  for (const std::string env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                "env -u WAYLAND_DISPLAY DISPLAY=:7777 SDL_VIDEODRIVER=x11"}) {
    const RunResult r = runCommandInScratch(env + " '" + exe + "'");
    EXPECT_NE(r.exitCode, 0) << env;
    EXPECT_LT(r.exitCode, 128) << env << ": ended by a signal";
    // Display libraries may complain first; the program's own word is one line, the last.
    const size_t ours = r.err.find("kelp-orbit: cannot open the display");
    ASSERT_NE(ours, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n', ours), r.err.size() - 1) << r.err;
    EXPECT_TRUE(ours == 0 || r.err[ours - 1] == '\n') << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}
