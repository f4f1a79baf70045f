// A session recorded by the window program (--record) plays back in the replay to the same
// screen, bit for bit, and writes the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"
#include "tests/support/dump.h"
#include "tests/support/run.h"

namespace {

// More places on the panel and in the file dialog at its first place.
constexpr ScreenSpot IterationDownSpot{35, 146};
constexpr ScreenSpot ResumeSpot{220, 150};
constexpr ScreenSpot RecentreSpot{226, 104};  // a few pixels from the middle of the plot area

// A slow picture, as a parameter file: centre (-0.45, 0.56), magnification 100 times 100,
// limit 256, close to the set's edge. Its pixels take 237 updates on average (inside the
// set 255), so that a plot lasts some tens of milliseconds, and every row is full of
// coloured pixels, so that where an interrupted plot stopped shows in the picture.
std::vector<uint8_t> slowView() {
  std::vector<uint8_t> bytes;
  for (int w : {11, 0, 100, 256, 100, -1, 5500, 0, 5600, 0, 0, 0, 0}) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  }
  return bytes;
}

// Whether the exit question is open: its black frame over the panel's slider area.
bool exitQuestionShown(const Picture& p) {
  if (p.empty()) return false;
  int black = 0;
  for (int y = 74; y <= 75; ++y)
    for (int x = 81; x <= 125; ++x) {
      const uint8_t* px = &p[3 * (y * 320 + x)];
      black += px[0] == 0 && px[1] == 0 && px[2] == 0;
    }
  return black >= 80;
}

// Once a step has failed, the steps after it do nothing, so the test ends quickly.
class RecordedSession : public WindowSession {
 protected:
  // Moves, then holds a button for holdMs.
  void pressAndRelease(ScreenSpot at, int xButton = 1, int holdMs = 100) {
    if (HasFatalFailure()) return;
    window_->moveTo(at.x, at.y);
    sleepMs(50);
    window_->press(xButton);
    sleepMs(holdMs);
    window_->release(xButton);
  }
  // The same, then lets the program come to rest.
  void click(ScreenSpot at, int xButton = 1, int holdMs = 100) {
    pressAndRelease(at, xButton, holdMs);
    settle();
  }
  void settle() {
    if (HasFatalFailure()) return;
    ASSERT_FALSE(window_->waitUntilStill(150, 20000).empty()) << "the window never came to rest";
  }
  void typeName(const std::string& name) {
    click(NameFieldSpot);
    if (HasFatalFailure()) return;
    sleepMs(200);  // the field starts waiting for keys at the release
    window_->type(name);
    window_->key("Return");
    settle();
  }
  // Starts a plot and presses Escape delayMs after the release: while the plot runs, it
  // stops it. True when it did; false when the main loop read the key instead, before or
  // after the plot, and asked the exit question (answered with CANCEL here).
  bool plotStoppedByEscape(int delayMs) {
    if (HasFatalFailure()) return false;
    window_->moveTo(StartIconSpot.x, StartIconSpot.y);
    sleepMs(50);
    char delay[16];
    std::snprintf(delay, sizeof delay, "%.3f", delayMs / 1000.0);
    window_->xdotoolChain(
        {"mousedown", "1", "sleep", "0.1", "mouseup", "1", "sleep", delay, "key", "Escape"});
    const Picture after = window_->waitUntilStill(300, 20000);
    if (!exitQuestionShown(after)) return true;
    click(QuestionCancelSpot);
    return false;
  }
  // A plot stopped by Escape. The release is answered at the next frame, up to a frame
  // after it, and the plot starts at once, so the key may come too early or too late; the
  // recording holds whatever happened, and the attempt is repeated until one lands.
  bool interruptAPlot() {
    for (const int delayMs : {16, 12, 20, 8, 18, 14, 6, 24})
      if (plotStoppedByEscape(delayMs)) return !HasFatalFailure();
    std::printf("no Escape landed during a plot in 8 attempts\n");
    return false;
  }
};

}  // namespace

TEST_F(RecordedSession, PlaysBackToTheSameScreenAndFiles) {
  const std::string recordDir = base_ + "/record";
  std::filesystem::create_directory(recordDir);
  const std::string script = recordDir + "/session.txt";
  writeBytes(work_ + "/SLOW.SET", slowView());
  writeBytes(replay_ + "/SLOW.SET", slowView());
  ASSERT_TRUE(startWindow({"--scale", "2", "--record", script}));
  ASSERT_NO_FATAL_FAILURE(settle());

  // The slow view, loaded through the dialog, and a plot of it stopped and then finished by
  // both buttons let go together.
  click(FileIconSpot);
  click(LoadFileSpot);
  typeName("slow");
  click(DialogOkSpot);
  const bool firstStopped = interruptAPlot();
  window_->moveTo(ResumeSpot.x, ResumeSpot.y);
  sleepMs(50);
  window_->xdotoolChain({"mousedown", "3", "mousedown", "1", "sleep", "0.1", "mouseup", "1", "mouseup", "3"});
  settle();

  // A recentre on that picture; a held arrow steps once a pass, so how far it goes depends
  // on the window's passes.
  click(RecentreSpot);
  click(IterationDownSpot, 1, 200);

  // Saved through the dialog, whose choice of loading lasts until changed.
  click(FileIconSpot);
  click(SaveFileSpot);
  typeName("rec1");
  click(DialogOkSpot);

  // A plot stopped and left so: the last screen shows where the key came.
  const bool lastStopped = interruptAPlot();
  window_->key("Escape");
  settle();
  pressAndRelease(QuestionOkSpot);
  ASSERT_FALSE(HasFatalFailure());
  const Finished ended = window_->waitForExit(20000);
  ASSERT_TRUE(ended.ended) << "kelp-orbit still ran 20 s after OK";
  ASSERT_EQ(ended.exitCode, 0) << window_->errorOutput();

  const std::vector<uint8_t> recordedDump = readBytes(script + ".dump");
  ASSERT_EQ(recordedDump.size(), 64768u);
  const std::vector<uint8_t> scriptBytes = readBytes(script);
  const std::string scriptText(scriptBytes.begin(), scriptBytes.end());
  // A key seen during long work is placed by the count of keyboard tests before it.
  if (firstStopped || lastStopped) {
    EXPECT_NE(scriptText.find("\nkey 27 after "), std::string::npos) << script;
  }
  if (lastStopped) {
    int colouredInPlot = 0, colouredInLastRow = 0;
    for (int y = 10; y <= 189; ++y)
      for (int x = 131; x <= 310; ++x) colouredInPlot += dumpPixel(recordedDump, x, y) != 0;
    for (int x = 131; x <= 310; ++x) colouredInLastRow += dumpPixel(recordedDump, x, 189) != 0;
    EXPECT_GT(colouredInPlot, 0) << "the stopped plot drew nothing to compare";
    EXPECT_EQ(colouredInLastRow, 0) << "the last plot row is drawn, so the last plot was not stopped";
  }
  const RunResult replay = runReplay(scriptText, {}, replay_);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const std::vector<uint8_t> replayedDump = readBytes(replay_ + "/session.txt.dump");
  ASSERT_EQ(replayedDump.size(), 64768u) << replay.err;
  int differing = 0;
  for (size_t i = 0; i < recordedDump.size(); ++i) differing += recordedDump[i] != replayedDump[i];
  EXPECT_EQ(differing, 0) << "of the dump's bytes differ; the script is " << script;

  EXPECT_EQ(namesIn(work_), (std::vector<std::string>{"REC1.SET", "SLOW.SET"}));
  const std::vector<uint8_t> saved = readBytes(work_ + "/REC1.SET");
  ASSERT_EQ(saved.size(), 26u);
  EXPECT_EQ(saved, readBytes(replay_ + "/REC1.SET"));
  EXPECT_LT(saved[6] | saved[7] << 8, 256) << "the held arrow did not lower the limit";
}
