// The window program's command line as a user types it: answers that need no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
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
      "Usage: kelp-orbit [--scale N] [--fullscreen] [--dir DIR] [--desktop] [--record FILE]\n"
      "                  [FILE.SET]\n"
      "       kelp-orbit --help | --version\n";
  const Case cases[] = {
      {"--help", 0, usage, ""},
      {"--version", 0, "kelp-orbit 1.2\n", ""},
      {"-V", 0, "kelp-orbit 1.2\n", ""},
      {"-h", 0, usage, ""},
      {"--scale=3 --help", 0, usage, ""},
      {"--bogus", 2, "", "kelp-orbit: unknown option '--bogus'\n" + usage},
      {"--scale 0", 2, "", "kelp-orbit: --scale needs a whole number from 1 to 16\n" + usage},
      {"--scale", 2, "", "kelp-orbit: --scale needs a whole number from 1 to 16\n" + usage},
      {"--fullscreen a.set b.set", 2, "", "kelp-orbit: unexpected argument 'b.set'\n" + usage},
      {"--dir", 2, "", "kelp-orbit: --dir needs a folder\n" + usage},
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

// --dir and --desktop choose the working directory before any window: a folder that is
// missing is made, one that cannot be used ends the program with one line and exit code 1.
// Without a display the run then ends at the display, which shows the folder was accepted.
TEST(WindowCommandLine, TheFolderForFilesIsMadeOrRefused) {
  const ScratchDir scratch;
  const std::string home = scratch.path();
  writeBytes(home + "/a-file", {'x'});
  std::filesystem::create_directories(home + "/existing");
  std::filesystem::create_directories(home + "/config");
  writeBytes(home + "/config/user-dirs.dirs", {std::begin("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"),
                                               std::end("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n") - 1});
  struct Case {
    std::string args;
    std::string folder;  // made or kept, "" when refused
    std::string err;     // standard error, or a line in it when the folder was accepted
  };
  const std::string noDisplay = "kelp-orbit: cannot open the display";
  const Case cases[] = {
      {"--dir new/deeper", home + "/new/deeper", noDisplay},
      {"--dir '" + home + "/existing'", home + "/existing", noDisplay},
      {"--dir=a-file", "", "kelp-orbit: cannot keep the files in " + home + "/a-file: it is not a folder\n"},
      {"--dir a-file/below", "",
       "kelp-orbit: cannot keep the files in " + home + "/a-file/below: Not a directory\n"},
      {"--desktop", home + "/Bilder/Kelp Orbit", noDisplay},
      {"--desktop --dir existing", home + "/existing", noDisplay},  // a folder named outranks the desktop's
  };
  for (const Case& c : cases) {
    const RunResult r =
        runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + home +
                       "' XDG_CONFIG_HOME='" + home + "/config' '" + KELP_WINDOW_EXE + "' " + c.args,
                   home);
    EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.err;
    if (c.folder.empty()) {
      EXPECT_EQ(r.err, c.err) << c.args;
    } else {
      // SDL itself may complain first of the missing display.
      EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
      EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.args << ": " << c.folder;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(home + "/a-file/below"));
}
