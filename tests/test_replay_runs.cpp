// The replay executable run on scripts: its command line, how runs end, and its files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/png.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

TEST(ReplayRun, WithoutAMouseDriverTheProgramSaysSoAndEnds) {
  const RunResult r = runReplay("poll\n", {"--no-mouse"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "This program needs a mouse to run properly, sorry.\n");
  EXPECT_EQ(r.err, "replay: 1 commands left unread from line 1\n");
}

TEST(ReplayRun, AMalformedScriptIsRefusedBeforeAnythingHappens) {
  const RunResult r = runReplay("dump early.bin\npoll\n\nshot late.gif # no\npoll\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "replay: line 4: shot file 'late.gif' must end in .png or .ppm\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(exists(r.dir + "/early.bin"));
}

TEST(ReplayRun, TheEndOfTheScriptCountsThePasses) {
  struct Case {
    const char* script;
    int passes;
  };
  for (const Case& c : {Case{"", 0}, Case{"poll\n", 1}, Case{"poll 3\n", 3},
                        Case{"poll\n# more\npoll 3\n\n", 4}, Case{"key 65\npoll 2\nkey 66 after 5\n", 2}}) {
    const RunResult r = runReplay(c.script);
    EXPECT_EQ(r.exitCode, 0) << c.script;
    EXPECT_EQ(r.err, "replay: end of script after " + std::to_string(c.passes) + " passes\n") << c.script;
  }
}

TEST(ReplayRun, ScriptFromStandardInput) {
  // In a subshell: runCommand gives the whole command line an empty standard input.
  const RunResult r = runCommandInScratch("(printf 'poll 2\\nmouse 1 1\\n' | '" KELP_REPLAY_EXE "' -)");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "replay: end of script after 2 passes\n");
}

TEST(ReplayRun, UsageErrors) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case& c :
       {Case{"", "no script given"}, Case{"a b", "one script only"},
        Case{"--mouse x", "unknown option --mouse"}, Case{"missing.txt", "cannot read missing.txt"}}) {
    const RunResult r = runCommand("'" KELP_REPLAY_EXE "' " + std::string(c.args), dir);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  const RunResult help = runCommand("'" KELP_REPLAY_EXE "' --help", dir);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: kelp-orbit-replay [--no-mouse] SCRIPT", 0), 0u) << help.out;
}

// Nothing that cannot be read as a script starts the program or makes it wait for ever:
// each is refused in one line with exit code 2.
TEST(ReplayRun, AScriptThatCannotBeReadIsRefusedInOneLine) {
  namespace fs = std::filesystem;
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string replay = replayAsOrdinaryUser(dir);
  if (replay.empty()) GTEST_SKIP() << "no ordinary user can reach the temporary folder " << dir;
  writeBytes(dir + "/locked.txt", {'p', 'o', 'l', 'l', '\n'});
  fs::permissions(dir + "/locked.txt", fs::perms::none);
  // One byte more than a script may hold, as a sparse file: nothing of it is written.
  writeBytes(dir + "/long.txt", {});
  fs::resize_file(dir + "/long.txt", MaxScriptBytes + 1);
  const std::string tooLong = ": longer than 67108864 bytes, the most a script may hold\n";
  struct Case {
    const char* args;
    std::string says;
  };
  const Case cases[] = {
      {".", "replay: cannot read .: Is a directory\n"},
      {"missing.txt", "replay: cannot read missing.txt: No such file or directory\n"},
      {"locked.txt", "replay: cannot read locked.txt: Permission denied\n"},
      {"long.txt", "replay: cannot read long.txt" + tooLong},
      {"/dev/zero", "replay: cannot read /dev/zero" + tooLong},
      {"- </dev/zero", "replay: cannot read -" + tooLong},
  };
  for (const Case& c : cases) {
    // In a subshell, so that the case's own redirection is the one that counts.
    const RunResult r = runCommand("(" + replay + " " + c.args + ")", dir);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_EQ(r.err, c.says) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

namespace {
// The largest resident size, in bytes, that kelp-orbit-replay reached on the script without
// a mouse, so that the program ends at once with the whole script parsed and unread.
long peakBytesOfReplay(const std::string& script) {
  std::string exe = KELP_REPLAY_EXE, noMouse = "--no-mouse", path = script;
  char* argv[] = {exe.data(), noMouse.data(), path.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, KELP_REPLAY_EXE, &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed != 0) return -1;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  return usage.ru_maxrss * 1024L;
}
}  // namespace

// A script of the shortest commands there are, "poll" in five bytes each: its commands
// take a few times the script's own size, not twenty.
TEST(ReplayRun, AScriptsCommandsTakeAFewTimesItsSize) {
  const ScratchDir dir;
  const std::string polls = dir / "polls.txt", one = dir / "one.txt";
  {
    std::ofstream out(polls, std::ios::binary);
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "poll\n";
    for (int i = 0; i < 1600; ++i) out << lines;
  }
  writeBytes(one, {'p', 'o', 'l', 'l', '\n'});
  const long size = static_cast<long>(std::filesystem::file_size(polls));
  const long base = peakBytesOfReplay(one);
  const long peak = peakBytesOfReplay(polls);
  ASSERT_GT(base, 0);
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak - base, 6 * size) << "a script of " << size << " bytes took " << peak - base
                                   << " bytes more than one of five";
}

TEST(ReplayRun, DumpAndShotsOfTheStartUpScreen) {
  const RunResult r = runReplay("poll\ndump d.bin\nshot s.png\nshot s.ppm\npoll\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> dump = readBytes(r.dir + "/d.bin");
  ASSERT_EQ(dump.size(), 64768u);
  EXPECT_EQ(std::memcmp(dump.data() + ScreenBytes, DefaultPalette, PaletteBytes), 0);

  // The PNG keeps the very indices of the screen and the widened default colours.
  writeBytes(r.dir + "/indices.raw", std::vector<uint8_t>(dump.begin(), dump.begin() + ScreenBytes));
  const RunResult check = runCommand(
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('s.png'); "
      "print(im.mode, im.size, im.tobytes() == open('indices.raw', 'rb').read(), im.getpalette()[3 * 153:3 * "
      "153 + 3])\"",
      r.dir);
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "P (320, 200) True [0, 4, 206]\n");  // entry 153, the text colour: 0, 1, 51

  const std::vector<uint8_t> ppm = readBytes(r.dir + "/s.ppm");
  const size_t header = std::strlen("P6\n320 200\n255\n");
  ASSERT_EQ(ppm.size(), header + 3 * 64000u);
  for (unsigned i = 0; i < ScreenBytes; ++i)
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(ppm[header + 3 * i + c], widenComponent(DefaultPalette[3 * dump[i] + c])) << i;
}

TEST(ReplayRun, ADumpThatCannotBeWrittenStopsTheRunAtItsLine) {
  const RunResult r = runReplay("poll\ndump no-such-dir/d.bin\npoll\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "replay: line 2: cannot write dump no-such-dir/d.bin: No such file or directory\n");
}

// Whatever a message quotes of a script or an argument reaches the terminal as text.
TEST(ReplayRun, AQuotedLineOrNameSendsTheTerminalNoControlBytes) {
  struct Case {
    std::string script;
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {"\x1b[2Jbogus\n", {}, "replay: line 1: unknown command '\\x1b[2Jbogus'\n"},
      {"poll\nshot \x1b]0;PWNED\x07.gif\n", {}, "replay: line 2: shot file '\\x1b]0;PWNED\\x07.gif' must end in .png or .ppm\n"},
      {"poll\ndump \x9b" "2J/d.bin\n", {}, "replay: line 2: cannot write dump \\x9b2J/d.bin: No such file or directory\n"},
      {"poll\n", {"--mouse\x1b[2J"}, "kelp-orbit-replay: unknown option --mouse\\x1b[2J\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const RunResult r = runReplay(c.script, c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.says);
  }
  const ScratchDir scratch;
  const RunResult r = runCommand("'" KELP_REPLAY_EXE "' \"$(printf 'x\\033[2J.txt')\"", scratch.path());
  EXPECT_EQ(r.err, "replay: cannot read x\\x1b[2J.txt: No such file or directory\n");
}

TEST(ReplayRun, ColourCyclingRunsTheScriptOnToItsKeys) {
  // A left click on the colour-cycling icon: cycling reads only the clock and the keyboard.
  const std::string click = "poll\n" + leftClickAt(80, 180);  // lines 1 to 5
  struct Case {
    std::string tail;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"key 27\npoll\n", 0, "replay: end of script after 4 passes\n"},
      // Ended inside the pass of the click: two passes complete.
      {"", 0, "replay: end of script after 2 passes\n"},
      {"poll\nkey 27\n", 2, "replay: line 6: poll met while the program waits for a key (readHundredths)\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = runReplay(click + c.tail);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.tail;
    EXPECT_EQ(r.err, c.err) << c.tail;
  }
}

TEST(ReplayRun, AReadKeyThatWaitsMustFindKeysNotPolls) {
  // The file icon opens the dialog; a click on its name field waits for typed keys.
  const std::string script = "poll\n" + leftClickAt(50, 180) + leftClickAt(130, 67);  // lines 1 to 9
  const RunResult r = runReplay(script + "poll\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "replay: line 10: poll met while the program waits for a key (readKey)\n");
}
