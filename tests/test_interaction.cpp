// Mouse polling and routing, message boxes, panel and plot-area clicks, colour cycling.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "app/clicks.h"
#include "app/main.h"
#include "app/mouse.h"
#include "app/state.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "tests/support/dump.h"
#include "tests/support/run.h"
#include "tests/support/screen.h"
#include "tests/support/script.h"
#include "ui/cycle.h"
#include "ui/messagebox.h"
#include "ui/panel.h"

using namespace kelp::fractal;
using namespace kelp::ui;

namespace {
// A box a test left open gives its block back.
void releaseOpenBox() {
  if (messageBoxSaveUnder != nullptr) giveHeapBlock(messageBoxSaveUnder);
  messageBoxSaveUnder = nullptr;
}

struct ReleaseBoxAtEnd : testing::Environment {
  void TearDown() override { releaseOpenBox(); }
};
const auto* const releaseAtEnd = testing::AddGlobalTestEnvironment(new ReleaseBoxAtEnd);

// The program just after start-up, with the script to answer its input.
void startWith(const std::string& script) {
  releaseOpenBox();
  std::string error;
  ASSERT_TRUE(replayLoadScript(script, &error)) << error;
  resetParams();
  computeView();
  initInterfaceState();
  loadPalette(DefaultPalette);
  drawControlPanel();
  setPen(Mouse.pointerX, Mouse.pointerY);
}

void polls(int n) {
  for (int i = 0; i < n; ++i) pollMouse();
}

}  // namespace

TEST(PollMouse, EdgesByPairOfButtonWords) {
  struct Case {
    uint16_t previous, current;
    bool leftPressed, leftHeldAfter, leftClick, rightClick, bothClick;
  };
  const Case cases[] = {
      {0, 1, true, true, false, false, false},   {3, 1, true, true, false, false, false},
      {1, 1, false, true, false, false, false},  {1, 0, false, false, true, false, false},
      {2, 0, false, false, false, true, false},  {3, 0, false, false, false, false, true},
      {4, 0, false, false, false, false, false}, {1, 5, false, true, false, false, false},
      {5, 0, false, false, false, false, false}, {2, 1, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    // A spot on the panel where no handler acts.
    startWith(mouseAt(60, 120, c.previous) + mouseAt(60, 120, c.current));
    pollMouse();
    Mouse.leftClick = Mouse.rightClick = Mouse.bothClick = false;
    const bool heldBefore = Mouse.leftHeld;
    pollMouse();
    SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.current);
    EXPECT_EQ(Mouse.leftPressed, c.leftPressed);
    EXPECT_EQ(Mouse.leftHeld, c.leftHeldAfter || (heldBefore && !c.leftClick));
    EXPECT_EQ(Mouse.leftClick, c.leftClick);
    EXPECT_EQ(Mouse.rightClick, c.rightClick);
    EXPECT_EQ(Mouse.bothClick, c.bothClick);
    EXPECT_EQ(Mouse.leftUp, c.current != 1);
  }
}

TEST(PollMouse, LeftThenBothKeepsTheHeldLatchAndSweepsOn) {
  // Words 1, 3, 0 on the iteration slider's up arrow: the both-button release is not a
  // left click, so the held handler goes on stepping at every poll until the next one.
  startWith(mouseAt(35, 68, 1) + mouseAt(35, 68, 3) + mouseAt(35, 68, 0) + "poll 5\n" + mouseAt(35, 68, 1) +
            mouseAt(35, 68, 0) + "poll 3\n");
  polls(3);
  EXPECT_TRUE(Mouse.leftHeld);
  EXPECT_EQ(Params.iterationLimit, 18);
  polls(5);
  EXPECT_EQ(Params.iterationLimit, 23);
  polls(2);  // press (a step) and release (a left click: the latch drops)
  EXPECT_EQ(Params.iterationLimit, 24);
  EXPECT_FALSE(Mouse.leftHeld);
  polls(3);
  EXPECT_EQ(Params.iterationLimit, 24);
}

TEST(PollMouse, MiddleButtonAndSeparateReleasesNeverResume) {
  startWith(mouseAt(200, 100, 4) + mouseAt(200, 100, 0) + mouseAt(200, 100, 3) + mouseAt(200, 100, 1) +
            mouseAt(200, 100, 0));
  Progress.plotAborted = true;
  Progress.scanRow = 100;
  const auto before = screenNow();
  polls(2);
  EXPECT_EQ(Progress.scanRow, 100);
  polls(3);  // 3 -> 1 -> 0: the right button went first, then a plain left click
  EXPECT_TRUE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 100);
}

TEST(PollMouse, ClampsAfterTheHandlersSawTheRawPosition) {
  // Driver at the bottom right: the start icon's rectangle reaches the bottom row, so a
  // click at y 199 starts a plot, while the pointer is drawn at the limits.
  startWith(mouseAt(20, 199, 1) + mouseAt(20, 199, 0) + "mouse 638 199 0\npoll\n");
  polls(2);
  EXPECT_TRUE(Modal.plotRequested);
  EXPECT_EQ(Mouse.pointerY, 188);
  polls(1);
  EXPECT_EQ(Mouse.pointerX, 313);
  EXPECT_EQ(Mouse.pointerY, 188);
  // The Pen marks the pointer's place, and the arrow's tip (colour 42) is drawn there.
  EXPECT_EQ(Pen, 187 * 320 + 312);
  EXPECT_EQ(Screen[187 * 320 + 312], 42);
}

TEST(PollMouse, PenAndPointerUntouchedWithoutMovementOrClick) {
  startWith(mouseAt(200, 100, 0) + "poll 3\n" + mouseAt(200, 100, 2));
  polls(1);
  const uint16_t pen = Pen;
  const auto before = screenNow();
  polls(4);
  EXPECT_EQ(Pen, pen);
  EXPECT_EQ(screenNow(), before);
}

TEST(Routing, ClickOnTheExitIconOpensTheQuestionAndReachesItAtOnce) {
  startWith(mouseAt(110, 180, 1) + mouseAt(110, 180, 0) + mouseAt(110, 180, 0));
  polls(2);
  EXPECT_EQ(Modal.messageBoxKind, BoxKind::Question);
  EXPECT_TRUE(Modal.exitRequested);
  EXPECT_EQ(Modal.messageBoxAnswer, BoxAnswer::None);  // the icon lies outside the box's buttons
}

TEST(MessageBox, AnswersOnlyInsideTheButtonRectangles) {
  struct Case {
    int x, y;
    uint8_t kindAfter, answer;
  };
  const Case cases[] = {
      {151, 116, 2, 0}, {120, 105, 2, 0}, {150, 117, 0, 2}, {152, 110, 0, 2},
      {170, 105, 2, 1}, {201, 116, 2, 1}, {202, 110, 0, 2}, {220, 115, 0, 2},  // notice OK spot
  };
  for (const Case& c : cases) {
    startWith(mouseAt(c.x, c.y, 1) + mouseAt(c.x, c.y, 0));
    confirmExit();
    polls(2);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(Modal.messageBoxKind, static_cast<BoxKind>(c.kindAfter));
    EXPECT_EQ(Modal.messageBoxAnswer, static_cast<BoxAnswer>(c.answer));
  }
}

TEST(MessageBox, NoticeIgnoresTheQuestionsCancelSpot) {
  startWith(mouseAt(180, 110, 1) + mouseAt(180, 110, 0) + mouseAt(236, 121, 1) + mouseAt(236, 121, 0));
  openMessageBox(BoxKind::Notice, "HELP", CycleIconHelp);
  polls(2);
  EXPECT_EQ(Modal.messageBoxKind, BoxKind::Notice);
  polls(2);
  EXPECT_EQ(Modal.messageBoxKind, BoxKind::None);
  EXPECT_EQ(Modal.messageBoxAnswer, BoxAnswer::None);  // a notice gives no answer
}

TEST(MessageBox, ClosingPutsBackEveryPixelOfItsArea) {
  for (BoxKind kind : {BoxKind::Question, BoxKind::Notice}) {
    startWith("");
    // A picture in the box's area, also in the 20 columns left of the window.
    for (int y = 60; y < 140; ++y)
      for (int x = 40; x < 260; ++x) Screen[y * 320 + x] = static_cast<uint8_t>((x * 7 + y * 3) % 200);
    setPen(10, 10);  // the pointer far away from the box
    drawPointer();
    const auto before = screenNow();
    openMessageBox(kind, "FILE ERROR",
                   kind == BoxKind::Question ? "FILE ALREADY EXISTS - REPLACE?" : "FILE NOT FOUND");
    const auto shown = screenNow();
    EXPECT_GT(differencesWithin(before, shown, {80, 240, 74, 124}), 1000);
    EXPECT_EQ(differencesWithin(before, shown, {0, 319, 0, 73}), 0);
    // The black patch over the close box.
    for (int y = 75; y <= 83; ++y)
      for (int x = 230; x <= 239; ++x) EXPECT_EQ(Screen[y * 320 + x], 0) << x << "," << y;
    closeMessageBox();
    EXPECT_EQ(screenNow(), before);
    EXPECT_EQ(Modal.messageBoxKind, BoxKind::None);
    EXPECT_EQ(messageBoxSaveUnder, nullptr);
  }
}

TEST(MessageBox, QuestionTextIsCentredOnRow90) {
  startWith("");
  openMessageBox(BoxKind::Question, "EXIT", "ARE YOU SURE YOU WISH TO EXIT?");
  // 30 characters from 1-based column 85: cells on 0-based columns 84..233, rows 89..93.
  int first = 320, last = -1;
  for (int y = 89; y <= 93; ++y)
    for (int x = 81; x < 240; ++x)
      if (Screen[y * 320 + x] == 153) first = std::min(first, x), last = std::max(last, x);
  EXPECT_GE(first, 84);
  EXPECT_LE(first, 86);  // "A" leaves its cell's first column empty
  EXPECT_LE(last, 233);
  EXPECT_GE(last, 231);
  closeMessageBox();
}

TEST(PanelClicks, RecentringMeasuresAgainstThePictureOnTheScreen) {
  struct Case {
    int x, y;
    double centreX, centreY;
  };
  const double step = 0.024;
  const Case cases[] = {
      {222, 101, 0.0, 0.0},
      {132, 11, -90 * step, -90 * step},
      {131, 191, 90 * step, -91 * step},
      {311, 100, -1 * step, 89 * step},
  };
  for (const Case& c : cases) {
    startWith(mouseAt(c.x, c.y, 1) + mouseAt(c.x, c.y, 0));
    polls(2);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_DOUBLE_EQ(Params.centreX, c.centreX);
    EXPECT_DOUBLE_EQ(Params.centreY, c.centreY);
    EXPECT_FALSE(Modal.plotRequested);
  }
}

TEST(PanelClicks, SecondRecentringReplacesTheFirstAndIgnoresNewZoom) {
  startWith(mouseAt(132, 11, 1) + mouseAt(132, 11, 0) + mouseAt(95, 70, 2) + mouseAt(95, 70, 0) +
            mouseAt(222, 111, 1) + mouseAt(222, 111, 0));
  polls(4);  // recentre, then a magnification step: no plot in between
  EXPECT_EQ(Params.magnification, 2);
  polls(2);
  EXPECT_DOUBLE_EQ(Params.centreX, 10 * 0.024);
  EXPECT_DOUBLE_EQ(Params.centreY, 0.0);
}

TEST(PanelClicks, ArrowsStopAtTheirLimits) {
  struct Case {
    int x, y, button;
    int16_t FractalParams::*field;
    int16_t start, after;
  };
  const Case cases[] = {
      {35, 68, 2, &FractalParams::iterationLimit, 256, 256},
      {35, 68, 2, &FractalParams::iterationLimit, 255, 256},
      {35, 146, 2, &FractalParams::iterationLimit, 1, 1},
      {35, 146, 2, &FractalParams::iterationLimit, 2, 1},
      {95, 68, 2, &FractalParams::magnification, 100, 100},
      {95, 68, 2, &FractalParams::magnification, 99, 100},
      {95, 146, 2, &FractalParams::magnification, 1, 1},
      {95, 146, 2, &FractalParams::magnification, 5, 4},
      {120, 40, 1, &FractalParams::multiplier, 100, 100},
      {120, 40, 1, &FractalParams::multiplier, 10, 100},
      {120, 48, 1, &FractalParams::multiplier, 1, 1},
      {120, 48, 1, &FractalParams::multiplier, 10, 1},
      {120, 40, 2, &FractalParams::multiplier, 1, 1},  // the right button does nothing there
  };
  for (const Case& c : cases) {
    startWith(mouseAt(c.x, c.y, c.button) + mouseAt(c.x, c.y, 0));
    Params.*c.field = c.start;
    if (c.button == 1) {
      // The multiplier arrows act on the release only.
      polls(1);
      EXPECT_EQ(Params.*c.field, c.start);
      polls(1);
    } else {
      polls(2);
    }
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << c.start);
    EXPECT_EQ(Params.*c.field, c.after);
  }
}

TEST(PanelClicks, JuliaPickSwitchesModeOnceAndRequestsAPlot) {
  startWith(mouseAt(232, 91, 2) + mouseAt(232, 91, 0) + mouseAt(150, 50, 2) + mouseAt(150, 50, 0));
  polls(2);
  EXPECT_EQ(Params.juliaMode, FractalMode::Julia);
  EXPECT_DOUBLE_EQ(Params.juliaX, -10 * 0.024);
  EXPECT_DOUBLE_EQ(Params.juliaY, 10 * 0.024);
  EXPECT_EQ(Params.centreX, 0.0);
  EXPECT_TRUE(Modal.plotRequested);
  Modal.plotRequested = false;
  polls(2);  // in Julia mode a right click in the plot area does nothing
  EXPECT_FALSE(Modal.plotRequested);
  EXPECT_DOUBLE_EQ(Params.juliaX, -10 * 0.024);
}

TEST(PanelClicks, HelpBoxesAndTheGapsBetweenIcons) {
  struct Case {
    int x, y, button;
    uint8_t kind;
    bool plot;
  };
  const Case cases[] = {
      {20, 180, 2, 1, false}, {50, 180, 2, 1, false}, {80, 180, 2, 1, false}, {110, 180, 2, 1, false},
      {20, 45, 2, 1, false},  {60, 12, 2, 1, false},  {60, 12, 1, 2, false},  {36, 180, 1, 2, false},
      {36, 180, 2, 2, false}, {20, 180, 1, 2, true},  {60, 17, 2, 2, false},
  };
  for (const Case& c : cases) {
    startWith(mouseAt(c.x, c.y, c.button) + mouseAt(c.x, c.y, 0));
    polls(2);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " button " << c.button);
    EXPECT_EQ(Modal.messageBoxKind, static_cast<BoxKind>(c.kind));
    EXPECT_EQ(Modal.plotRequested, c.plot);
    EXPECT_FALSE(Modal.fileDialogOpen);
  }
}

TEST(PanelClicks, ResetRestoresSettingsButKeepsTheViewAndTheInterruption) {
  startWith(mouseAt(20, 45, 1) + mouseAt(20, 45, 0));
  Params.iterationLimit = 99;
  Params.juliaMode = FractalMode::Julia;
  Params.centreX = 1.5;
  View.step = 0.5;
  Progress.plotAborted = true;
  Progress.scanRow = 77;
  polls(2);
  EXPECT_EQ(Params.iterationLimit, 15);
  EXPECT_EQ(Params.juliaMode, FractalMode::Mandelbrot);
  EXPECT_EQ(Params.centreX, 0.0);
  EXPECT_EQ(View.step, 0.5);
  EXPECT_TRUE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 77);
}

TEST(HelpTexts, LengthsAndLineStarts) {
  EXPECT_EQ(StartIconHelp.size(), 54u);
  EXPECT_EQ(StartIconHelp.substr(30, 7), "PROCESS");
  EXPECT_EQ(FileIconHelp.size(), 54u);
  EXPECT_EQ(FileIconHelp.substr(30, 6), "SAVING");
  EXPECT_EQ(CycleIconHelp.size(), 28u);
  EXPECT_EQ(ResetButtonHelp.size(), 54u);
  EXPECT_EQ(ResetButtonHelp.substr(30, 8), "ORIGINAL");
  EXPECT_EQ(QuitIconHelp.size(), 29u);
  ASSERT_EQ(AboutText.size(), 88u);
  EXPECT_EQ(AboutText.substr(0, 30), "KELP ORBIT VERSION 1.2        ");
  for (std::string_view t :
       {StartIconHelp, FileIconHelp, CycleIconHelp, ResetButtonHelp, QuitIconHelp, AboutText})
    for (char c : t) EXPECT_TRUE(c == ' ' || (c >= 33 && c <= 96)) << t;  // the font has every character
  EXPECT_NE(AboutText[30], ' ');                                          // each line begins with a word
  EXPECT_NE(AboutText[61], ' ');
}

TEST(ColourCycling, FifteenStepsGiveTheDefaultPaletteBack) {
  // The replay's clock changes at every reading, so every pass of the loop makes a step;
  // Escape after 14 false keyboard tests comes in the 15th pass.
  startWith("key 27 after 14\n");
  cycleColours();
  EXPECT_EQ(std::memcmp(workingPalette, DefaultPalette, PaletteBytes), 0);
  EXPECT_EQ(std::memcmp(replayPalette(), DefaultPalette, PaletteBytes), 0);
}

TEST(ColourCycling, TurnsOnlyTheRingAndDropsOtherKeys) {
  for (int steps = 1; steps <= 16; ++steps) {
    startWith("key 65 0 72 after " + std::to_string(steps - 1) + "\nkey 27\n");
    cycleColours();
    SCOPED_TRACE(steps);
    // The other keys were read and dropped; Escape ended it, the default colours are back.
    EXPECT_EQ(replayKeysBuffered(), 0);
    EXPECT_EQ(std::memcmp(replayPalette(), DefaultPalette, PaletteBytes), 0);
    // A step in every pass: steps - 1 passes without a key, then four that read 65, 0, 72
    // and Escape. Entry k shows what entry k + n showed (the ring of 1..15); the rest never moves.
    const int n = steps + 3;
    for (int k = 1; k <= 15; ++k) {
      const int from = (k - 1 + n) % 15 + 1;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(workingPalette[3 * k + c], DefaultPalette[3 * from + c]) << k;
    }
    EXPECT_EQ(std::memcmp(workingPalette, DefaultPalette, 3), 0);
    EXPECT_EQ(std::memcmp(workingPalette + 48, DefaultPalette + 48, PaletteBytes - 48), 0);
  }
}

TEST(ExitQuestion, EscapeCancelEscapeOkEndsWithExitCodeZero) {
  // Escape, CANCEL, Escape again asks again, OK ends the program.
  const std::string script =
      "poll\nkey 27\npoll\n" + leftClickAt(180, 110) + "key 27\npoll\n" + leftClickAt(130, 110) + "poll\n";
  const RunResult r = runReplay(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("end of script"), std::string::npos) << r.err;
}

TEST(ExitQuestion, CancelLeavesTheMainScreenAsBefore) {
  const std::string script = "mouse 40 30 0\npoll\ndump before.bin\nkey 27\npoll\ndump asked.bin\n" +
                             leftClickAt(180, 110) + "mouse 40 30 0\npoll\ndump after.bin\npoll\n";
  const RunResult r = runReplay(script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto before = readBytes(r.dir + "/before.bin"), asked = readBytes(r.dir + "/asked.bin"),
             after = readBytes(r.dir + "/after.bin");
  ASSERT_EQ(before.size(), 64768u);
  ASSERT_EQ(asked.size(), 64768u);
  ASSERT_EQ(after.size(), 64768u);
  EXPECT_NE(before, asked);
  EXPECT_EQ(before, after);
}

TEST(ExitQuestion, OtherKeysAndEscapeUnderABoxAreDropped) {
  // A key on the main screen does nothing and is not kept; Escape while the help box is
  // open is dropped too, so closing the box does not ask to exit.
  const std::string script =
      "poll\nkey 65\npoll\n" + rightClickAt(80, 180) + "key 27\npoll\n" + leftClickAt(210, 115) + "poll 3\n";
  const RunResult r = runReplay(script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("end of script"), std::string::npos) << r.err;
}
