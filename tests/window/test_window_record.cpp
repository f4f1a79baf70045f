// Recording a window session: where each line of the script goes, the exact counts of
// keyboard tests before a key, the dump and every way a session ends; and whole sessions of
// the real program recorded in the window and played back by the replay bit for bit.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/drag.h"
#include "app/main.h"
#include "app/state.h"
#include "files/dialog.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "hosts/window/record.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "tests/support/run.h"
#include "tests/support/window_input.h"
#include "ui/panel.h"

using namespace kelp::app;
using namespace kelp::files;
using namespace kelp::fractal;
using namespace kelp::ui;

namespace fs = std::filesystem;

namespace {

// --- Input and the script ---------------------------------------------------------------

// The false answers of keyWaiting until it answers true, as long work counts them.
long falseAnswersUntilAKey() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  long falses = 0;
  while (!keyWaiting()) {
    ++falses;
    if (falses % 100000 == 0 && std::chrono::steady_clock::now() > giveUp) {
      ADD_FAILURE() << "no key came";
      return falses;
    }
  }
  return falses;
}

// The script's lines after its opening comment.
std::vector<std::string> scriptLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readText(path));
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!(first && line.rfind("# ", 0) == 0)) lines.push_back(line);
    first = false;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

using Lines = std::vector<std::string>;

// Each test records into its own folder with the window open.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    openWindowAfresh();
    scratch_ = std::make_unique<ScratchDir>();
    dir_ = scratch_->path();
  }
  void TearDown() override {
    finishRecording();
    scratch_.reset();
  }
  std::string path(const std::string& name = "session.txt") const { return dir_ + "/" + name; }
  // Records what session does into a fresh script, and gives the script's lines.
  Lines record(const std::function<void()>& session, const std::string& name = "session.txt") {
    openWindowAfresh();
    EXPECT_TRUE(startRecording(path(name).c_str())) << std::strerror(errno);
    session();
    finishRecording();
    return scriptLines(path(name));
  }
  std::unique_ptr<ScratchDir> scratch_;
  std::string dir_;
};

const std::string Dump = "dump session.txt.dump";

TEST_F(Recording, PollsAndKeysGoWhereTheReplayRunsThem) {
  struct Case {
    const char* what;
    std::function<void()> session;
    Lines script;
  };
  const Case cases[] = {
      {"nothing polled: no dump", [] {}, {"# the session ended before its first poll, so there is no dump"}},
      {"one poll", [] { poll(); }, {Dump, "poll 1"}},
      {"equal answers share a poll line, the last one kept apart for the dump",
       [] {
         for (int i = 0; i < 4; ++i) poll();
       },
       {"poll 3", Dump, "poll 1"}},
      {"a new state gets a mouse line, the replay's own start none",
       [] {
         poll();
         motion(30, 60);
         poll();
         poll();
         motion(480, 300);  // 320 100 again
         poll();
       },
       {"poll 1", "mouse 20 20 0", "poll 2", "mouse 320 100 0", Dump, "poll 1"}},
      {"a click between two polls: one answer for each change",
       [] {
         button(true, SDL_BUTTON_LEFT, 30, 60);
         button(false, SDL_BUTTON_LEFT, 30, 60);
         poll();
         poll();
         poll();
       },
       {"mouse 20 20 1", "poll 1", "mouse 20 20 0", "poll 1", Dump, "poll 1"}},
      {"keys typed during a poll go before it, readable at once",
       [] {
         poll();
         poll();
         text("ab");
         keyDown(SDLK_UP);  // a key without a character: one group with its scan code
         poll();
       },
       {"poll 2", "key 97 98 0 72", Dump, "poll 1"}},
      {"keys still unread at the next poll: the new ones come behind them",
       [] {
         poll();
         text("a");
         poll();
         text("b");
         poll();
         poll();
       },
       {"poll 1", "key 97", "poll 1", "key 98", "poll 1", Dump, "poll 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(record(c.session)), joined(c.script)) << c.what;
}

TEST_F(Recording, KeysDuringLongWorkCountTheFalseAnswersOfTheKeyboardTest) {
  // As a plot does: nothing but keyWaiting, and a key read as soon as it is seen. Each key
  // comes with the next pump of the host's events, some thousands of tests later.
  long falses[4] = {};
  const Lines script = record([&] {
    poll();
    poll();
    poll();
    text("x");
    falses[0] = falseAnswersUntilAKey();  // counted from the poll
    EXPECT_EQ(readKey(), 'x');
    text("y");
    falses[1] = falseAnswersUntilAKey();  // counted from the read that emptied the buffer
    EXPECT_EQ(readKey(), 'y');
    text("pq");  // two keys in one pump: one group
    falses[2] = falseAnswersUntilAKey();
    EXPECT_EQ(readKey(), 'p');
    EXPECT_EQ(readKey(), 'q');
    keyDown(SDLK_DELETE);
    falses[3] = falseAnswersUntilAKey();
    EXPECT_EQ(readKey(), 0);
    EXPECT_TRUE(keyWaiting());  // the second half, no false answer
    EXPECT_EQ(readKey(), 83);
    poll();
  });
  for (long f : falses) EXPECT_GT(f, 100) << "the keys should have come during the work";
  const Lines want = {"poll 2",
                      "key 120 after " + std::to_string(falses[0]),
                      "key 121 after " + std::to_string(falses[1]),
                      "key 112 113 after " + std::to_string(falses[2]),
                      "key 0 83 after " + std::to_string(falses[3]),
                      "poll 1",
                      Dump,
                      "poll 1"};
  EXPECT_EQ(joined(script), joined(want));
}

TEST_F(Recording, AKeyForAWaitingReadEndsThePollRunThere) {
  long late = 0;
  const Lines script = record([&] {
    poll();
    poll();
    {
      // As the name field does: readKey waits on an empty buffer.
      LaterInput keys({{30, [] { text("AB"); }}});
      EXPECT_EQ(readKey(), 'A');
    }
    EXPECT_EQ(readKey(), 'B');  // there already: no waiting, nothing new in the script
    {
      LaterInput keys({{30, [] { keyDown(SDLK_RETURN); }}});
      EXPECT_EQ(readKey(), 13);
    }
    // A key the next keyboard test sees at once (the main loop's, right after a typed
    // name) comes out with the typed keys. This is the session's first keyboard test, so
    // its countdown has run out and it pumps the host's events.
    text("z");
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(readKey(), 'z');
    // One seen only after false answers, later in the same pass, has no place of its own
    // before the next poll: it follows the typed keys with a comment.
    const auto spin = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    while (std::chrono::steady_clock::now() < spin) {
      ASSERT_FALSE(keyWaiting());
      ++late;
    }
    text("w");
    late += falseAnswersUntilAKey();
    EXPECT_EQ(readKey(), 'w');
    poll();  // the same state: still a run of its own
    poll();
  });
  EXPECT_EQ(joined(script), joined({"poll 2", "key 65 66", "key 13 122",
                                    "# the window saw the next key earlier, during the same pass",
                                    "key 119 after " + std::to_string(late), "poll 1", Dump, "poll 1"}));
}

TEST_F(Recording, TheDumpIsTheScreenAndRegistersAtTheLastPollsEntry) {
  Palette first, second;
  for (unsigned i = 0; i < PaletteBytes; ++i) {
    first[i] = static_cast<uint8_t>(i % 64);
    second[i] = static_cast<uint8_t>((i * 7) % 64);
  }
  struct Case {
    const char* what;
    bool loadRegisters;
  };
  for (const Case c :
       {Case{"registers loaded", true}, Case{"registers never loaded: zero, as in the replay", false}}) {
    const Lines script = record([&] {
      clearScreen(0);
      if (c.loadRegisters) loadPalette(first);
      SCREEN_AT(0) = 7;
      poll();
      SCREEN_AT(1) = 8;
      if (c.loadRegisters) loadPalette(second);
      poll();
      SCREEN_AT(2) = 9;  // after the last poll: not in the dump
      if (c.loadRegisters) loadPalette(first);
    });
    EXPECT_EQ(joined(script), joined({"poll 1", Dump, "poll 1"})) << c.what;
    const std::vector<uint8_t> dump = readBytes(path("session.txt.dump"));
    ASSERT_EQ(dump.size(), 64768u) << c.what;
    EXPECT_EQ(dump[0], 7) << c.what;
    EXPECT_EQ(dump[1], 8) << c.what;
    EXPECT_EQ(dump[2], 0) << c.what;
    std::vector<uint8_t> registers(PaletteBytes, 0);
    if (c.loadRegisters) registers.assign(second, second + PaletteBytes);
    EXPECT_TRUE(std::equal(registers.begin(), registers.end(), dump.begin() + ScreenBytes)) << c.what;
  }
}

TEST_F(Recording, TheDumpLiesBesideTheScriptUnderANameTheScriptCanHold) {
  struct Case {
    const char* script;
    const char* dump;
  };
  fs::create_directory(path("sub"));
  for (const Case c : {Case{"bug.txt", "bug.txt.dump"}, Case{"sub/run", "run.dump"},
                       Case{"my bug #2.txt", "my_bug__2.txt.dump"}}) {
    const Lines script = record([] { poll(); }, c.script);
    EXPECT_EQ(joined(script), joined({std::string("dump ") + c.dump, "poll 1"})) << c.script;
    const std::string beside = fs::path(path(c.script)).parent_path() / c.dump;
    EXPECT_EQ(readBytes(beside).size(), 64768u) << beside;
  }
}

TEST_F(Recording, TheScriptOpensWithWhatItIsAndCanFailToStart) {
  ASSERT_TRUE(startRecording(path().c_str()));
  EXPECT_TRUE(recordingOn());
  finishRecording();
  finishRecording();  // twice changes nothing
  EXPECT_FALSE(recordingOn());
  const std::string first = readText(path()).substr(0, readText(path()).find('\n'));
  EXPECT_EQ(first.rfind("# kelp-orbit ", 0), 0u) << first;
  EXPECT_NE(first.find("kelp-orbit-replay"), std::string::npos) << first;

  errno = 0;
  EXPECT_FALSE(startRecording((dir_ + "/no/such/folder/s.txt").c_str()));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(recordingOn());
}

// --- Every way a session ends ---------------------------------------------------------------

// The folder death tests share with the process they run in: the child runs the test from
// its start again, so the parent hands its folder down in the environment. The parent's
// folder goes, or is kept, as the test ends; the child never gets that far.
class SharedFolder {
 public:
  SharedFolder() {
    if (const char* d = std::getenv("KELP_RECORD_TEST_DIR")) {
      path_ = d;
      return;
    }
    own_ = std::make_unique<ScratchDir>();
    path_ = own_->path();
    setenv("KELP_RECORD_TEST_DIR", path_.c_str(), 1);
  }
  ~SharedFolder() { unsetenv("KELP_RECORD_TEST_DIR"); }
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::unique_ptr<ScratchDir> own_;
  std::string path_;
};

TEST(RecordingEnds, EveryEndOfTheSessionFinishesTheScript) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const SharedFolder shared;
  const std::string& dir = shared.path();
  struct Case {
    const char* name;
    std::function<void()> end;
    int code;
    bool lastPassChanged;  // the dump shows what the pass after the last answer drew
    Lines tail;
  };
  const Case cases[] = {
      {"exit", [] { exitProgram(0); }, 0, false, {"dump exit.dump", "poll 1"}},
      {"error",
       [] { stopWithRunTimeError(ErrorDiskWrite, "X.PCX"); },
       ErrorDiskWrite,
       false,
       {"dump error.dump", "poll 1"}},
      {"return", [] { std::exit(0); }, 0, false, {"dump return.dump", "poll 1"}},
      // The close button while the program idles in a poll: that poll's screen, after the last answer.
      {"close-polling",
       [] {
         quit();
         poll();
       },
       0,
       true,
       {"poll 2", "dump close-polling.dump"}},
      // The close button during long work: the screen of the last pass, before its poll.
      {"close-working",
       [] {
         quit();
         for (;;) keyWaiting();
       },
       0,
       false,
       {"dump close-working.dump", "poll 1"}},
      // A closed terminal ends the session as SIGTERM does, whichever way the program waits.
      {"hangup-polling",
       [] {
         std::raise(SIGHUP);
         poll();
       },
       0,
       true,
       {"poll 2", "dump hangup-polling.dump"}},
      {"hangup-working",
       [] {
         std::raise(SIGHUP);
         for (;;) keyWaiting();
       },
       0,
       false,
       {"dump hangup-working.dump", "poll 1"}},
  };
  for (const Case& c : cases) {
    const std::string script = dir + "/" + c.name;
    EXPECT_EXIT(
        {
          openWindowAfresh();
          clearScreen(0);
          startRecording(script.c_str());
          poll();
          poll();
          SCREEN_AT(5) = 44;
          c.end();
        },
        ::testing::ExitedWithCode(c.code), "")
        << c.name;
    const Lines lines = scriptLines(script);
    ASSERT_GE(lines.size(), c.tail.size()) << c.name;
    EXPECT_EQ(joined(Lines(lines.end() - static_cast<long>(c.tail.size()), lines.end())), joined(c.tail))
        << c.name;
    const std::vector<uint8_t> dump = readBytes(script + ".dump");
    ASSERT_EQ(dump.size(), 64768u) << c.name;
    EXPECT_EQ(dump[5], c.lastPassChanged ? 44 : 0) << c.name;
  }
}

// --- Whole sessions, played back ---------------------------------------------------------------

// The window point of pointer position (x, y).
int at(int x) { return 3 * x + 1; }

// The program from its start, in this process, one pass at a time: the globals as a new
// process has them, then runKelpOrbit's start-up.
void startProgram() {
  Progress = PlotProgress{};
  View = ViewMapping{};
  Drag = DragState{};
  Dialog = FileDialog{};
  std::memset(Screen, 0, ScreenBytes);
  Pen = 0;
  startKelpOrbit();
}

// Passes of the main loop, which ends the program as runKelpOrbit does.
void passes(int n) {
  for (int i = 0; i < n; ++i) {
    mainLoopPass();
    if (Modal.quitNow) {
      setTextMode();
      exitProgram(0);
    }
  }
}

void moveTo(int x, int y) {
  motion(at(x), at(y));
  passes(1);
}

// Presses at (x, y) with the pointer there, then releases; `whileReleased` runs with the
// release pushed, before the pass that polls it.
void clickAt(
    int x, int y, const std::function<void()>& whileReleased = [] { passes(1); }) {
  moveTo(x, y);
  button(true, SDL_BUTTON_LEFT, at(x), at(y));
  passes(1);
  button(false, SDL_BUTTON_LEFT, at(x), at(y));
  whileReleased();
}

// A worst-case view (inside the set, limit 256) as a parameter file, so that a plot takes
// long enough to be stopped; the dialog loads it by name.
void writeSlowView(const std::string& folder) {
  writeBytes(folder + "/SLOW.SET", wordBytes({11, 0, 100, 256, 100, -1, 9000, 0, 0, 0, 0, 0, 0}));
}

// A session of the real program: load the slow view through the dialog (its name typed
// while the field waits), plot it and stop the plot with Escape some million keyboard
// tests in, resume it by letting go of both buttons one after the other within a frame,
// cycle the colours with a key dropped before Escape; then either leave through the exit
// question or stop between passes.
void recordedSession(const std::string& script, bool leaveByTheExitQuestion) {
  openWindowAfresh();
  ASSERT_TRUE(startRecording(script.c_str()));
  startProgram();
  passes(3);

  clickAt(50, 180);   // the file icon opens the dialog
  clickAt(123, 102);  // LOAD
  clickAt(120, 67, [] {
    LaterInput typing({{100, [] { text("slow"); }}, {40, [] { keyDown(SDLK_RETURN); }}});
    passes(1);
  });
  clickAt(150, 125);  // OK: the file is loaded and the dialog closes
  EXPECT_EQ(Params.iterationLimit, 256);
  EXPECT_FALSE(Modal.fileDialogOpen);

  clickAt(20, 180);  // the start icon: the plot comes in the next pass
  keyDown(SDLK_ESCAPE);
  passes(1);
  EXPECT_TRUE(Progress.plotAborted) << "the plot ended before Escape came";
  EXPECT_LT(Progress.scanRow, 190);

  // Both buttons over the plot area, let go one after the other within a frame or two.
  moveTo(200, 100);
  button(true, SDL_BUTTON_LEFT, at(200), at(100));
  passes(1);
  button(true, SDL_BUTTON_RIGHT, at(200), at(100));
  passes(1);
  button(false, SDL_BUTTON_RIGHT, at(200), at(100));
  passes(1);
  button(false, SDL_BUTTON_LEFT, at(200), at(100));
  passes(1);
  EXPECT_FALSE(Progress.plotAborted) << "the plot was not resumed";
  EXPECT_EQ(Progress.scanRow, 190);

  clickAt(80, 180, [] {  // colour cycling until Escape, another key dropped on the way
    LaterInput keys({{120, [] { text("x"); }}, {150, [] { keyDown(SDLK_ESCAPE); }}});
    passes(1);
  });
  passes(2);

  if (leaveByTheExitQuestion) {
    keyDown(SDLK_ESCAPE);
    passes(2);
    clickAt(130, 110);  // OK
    ADD_FAILURE() << "the exit question did not end the program";
  }
  finishRecording();
}

// Plays the script back in a folder of its own, with the slow view there too; gives the
// replay's dump and its messages.
std::vector<uint8_t> playBack(const std::string& script, const std::string& dumpName, RunResult* run) {
  SharedScratch folder = makeSharedScratch();
  writeSlowView(folder->path());
  *run = runCommand(shellQuoted(KELP_REPLAY_EXE) + " " + shellQuoted(script), folder->path());
  run->scratch = std::move(folder);
  return readBytes(run->dir + "/" + dumpName);
}

// What the recording must hold for the session to have tested what it should.
void expectTheSessionsLines(const std::string& script) {
  const std::string text = readText(script);
  EXPECT_NE(text.find("key 115 108 111 119\n"), std::string::npos) << "the name typed while the field waited";
  EXPECT_NE(text.find("key 27 after "), std::string::npos) << "Escape during a plot";
  EXPECT_NE(text.find("key 120 after "), std::string::npos) << "a key during colour cycling";
  const size_t both = text.find(" 3\npoll ");
  ASSERT_NE(both, std::string::npos);
  const size_t next = text.find("mouse", both);
  EXPECT_EQ(text.substr(next, 16), "mouse 400 100 0\n") << "both buttons went up together";
}

void expectSameDump(const std::vector<uint8_t>& window, const std::vector<uint8_t>& replay) {
  ASSERT_EQ(window.size(), 64768u);
  ASSERT_EQ(replay.size(), 64768u);
  long differing = 0;
  for (size_t i = 0; i < window.size(); ++i) differing += window[i] != replay[i];
  EXPECT_EQ(differing, 0) << "bytes differ between the window's dump and the replay's";
}

class WholeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    shared_ = std::make_unique<SharedFolder>();
    dir_ = shared_->path();
    home_ = fs::current_path();
    fs::create_directories(dir_ + "/window");
    writeSlowView(dir_ + "/window");
    fs::current_path(dir_ + "/window");
  }
  void TearDown() override {
    fs::current_path(home_);
    shared_.reset();
  }
  std::unique_ptr<SharedFolder> shared_;
  std::string dir_;
  fs::path home_;
};

TEST_F(WholeSession, ARecordedSessionPlaysBackBitForBit) {
  const std::string script = dir_ + "/session.txt";
  recordedSession(script, false);
  expectTheSessionsLines(script);
  RunResult run;
  const std::vector<uint8_t> replay = playBack(script, "session.txt.dump", &run);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("end of script"), std::string::npos) << run.err;
  expectSameDump(readBytes(script + ".dump"), replay);
}

TEST_F(WholeSession, ASessionLeftByTheExitQuestionPlaysBackBitForBit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string script = dir_ + "/left.txt";
  EXPECT_EXIT(recordedSession(script, true), ::testing::ExitedWithCode(0), "");
  expectTheSessionsLines(script);
  RunResult run;
  const std::vector<uint8_t> replay = playBack(script, "left.txt.dump", &run);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "the replay should end as the window did, with every line read";
  expectSameDump(readBytes(script + ".dump"), replay);
}

}  // namespace
