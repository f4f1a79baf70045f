// The plot scan, its abort by Escape, and the resumption of an interrupted plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/clicks.h"
#include "app/main.h"
#include "app/state.h"
#include "fractal/iterate.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"
#include "tests/support/screen.h"
#include "ui/panel.h"

using namespace kelp::fractal;
using namespace kelp::ui;

namespace {

constexpr int PlotLeft = 131;  // 0-based screen column of plot column 0
constexpr int PlotTop = 10;    // 0-based screen row of plot row 0
constexpr int PlotSize = 180;
constexpr uint8_t Ground = 77;  // what the screen holds before a plot, outside and inside the area
constexpr int16_t PointerX = 20, PointerY = 20;

using Area = std::vector<uint8_t>;

uint8_t& plotPixel(int r, int k) { return Screen[(PlotTop + r) * ScreenWidth + PlotLeft + k]; }

Area plotArea() { return plotAreaOf(Screen); }

bool insidePlot(int offset) {
  const int x = offset % ScreenWidth, y = offset / ScreenWidth;
  return x >= PlotLeft && x < PlotLeft + PlotSize && y >= PlotTop && y < PlotTop + PlotSize;
}

// The start-up settings on a screen painted Ground everywhere, with the pointer drawn
// on the panel and no keys to read.
void startUp() {
  ASSERT_TRUE(replayLoadScript("", nullptr));
  resetParams();
  computeView();
  initInterfaceState();
  Progress = PlotProgress{};
  std::memset(Screen, Ground, ScreenBytes);
  Mouse.pointerX = PointerX;
  Mouse.pointerY = PointerY;
  setPen(PointerX, PointerY);
  drawPointer();
}

// From now on Escape becomes readable once keyWaiting has answered false `falseAnswers`
// times: the key line is run by the one poll that follows it.
void escapeAfter(long falseAnswers) {
  const std::string script = "key 27 after " + std::to_string(falseAnswers) + "\npoll\n";
  std::string error;
  ASSERT_TRUE(replayLoadScript(script, &error)) << error;
  int16_t x, y;
  uint16_t b;
  readMouse(x, y, b);
  ASSERT_EQ(replayKeysBuffered(), 1);
}

// The updates, and so the false keyWaiting answers, that a scan starting at screen row
// `fromRow` with real part `fromX` makes before it reaches plot pixel (row, column) of
// screen row `row`; the current settings and View.leftY and View.step are used.
long updatesBefore(int16_t fromRow, double fromX, int16_t row, int column) {
  const bool aborted = Progress.plotAborted;  // a set flag would cut every pixel short
  Progress.plotAborted = false;
  long updates = 0;
  double x = fromX;
  for (int16_t r = fromRow; r <= row; ++r) {
    double y = View.leftY;
    for (int k = 0; k < (r == row ? column : PlotSize); ++k) {
      if (Params.juliaMode != FractalMode::Mandelbrot)
        iterateJulia(x, y);
      else
        iterateMandelbrot(x, y);
      updates += iterationCount - 1;
      y = y + View.step;
    }
    x = x + View.step;
  }
  Progress.plotAborted = aborted;
  return updates;
}

// The plot area of an uninterrupted scan at the current settings; the screen is left as
// it was found.
Area uninterruptedPlot() {
  std::vector<uint8_t> saved(Screen, Screen + ScreenBytes);
  const PlotProgress progress = Progress;
  const ViewMapping view = View;
  plotScan();
  const Area a = plotArea();
  std::memcpy(Screen, saved.data(), ScreenBytes);
  Progress = progress;
  View = view;
  return a;
}

// Both buttons released over (x, y): resumePlot reads the position as the poll read it,
// while the pointer, and so the Pen, stays within the pointer's limits.
void resumeAt(int16_t x, int16_t y) {
  hidePointer();
  Mouse.pointerX = x;
  Mouse.pointerY = y;
  setPen(std::min(x, Mouse.pointerMaxX), std::min(y, Mouse.pointerMaxY));
  drawPointer();
  resumePlot();
}

// The screen with the pointer off, as a resume should leave it outside the plot area:
// `before` with the centre readout showing the centre of the picture being continued.
std::vector<uint8_t> withPlotCentreReadout(const std::vector<uint8_t>& before) {
  std::vector<uint8_t> now(Screen, Screen + ScreenBytes);
  std::memcpy(Screen, before.data(), ScreenBytes);
  const uint16_t pen = Pen;
  drawCentreReadout(View.plotCentreX, View.plotCentreY);
  Pen = pen;
  std::vector<uint8_t> expected(Screen, Screen + ScreenBytes);
  std::memcpy(Screen, now.data(), ScreenBytes);
  return expected;
}

// Whether the two screens agree everywhere outside the plot area.
bool sameOutsidePlot(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (int offset = 0; offset < static_cast<int>(ScreenBytes); ++offset)
    if (!insidePlot(offset) && a[offset] != b[offset]) return false;
  return true;
}

// Rows of a plot area, [from, to) in plot rows.
Area rows(const Area& a, int from, int to) {
  return Area(a.begin() + from * PlotSize, a.begin() + to * PlotSize);
}

}  // namespace

TEST(PlotScan, DefaultPictureMatchesTheGolden) {
  startUp();
  plotScan();
  const Area area = plotArea();
  // Pixels worked out by hand. Rows 0..6 lie above X = -2 (X^2 > 4): count 2, colour 3.
  EXPECT_EQ(plotPixel(0, 0), 3);      // (-2.16, -2.16)
  EXPECT_EQ(plotPixel(0, 90), 3);     // (-2.16, 0)
  EXPECT_EQ(plotPixel(6, 90), 3);     // (-2.016, 0)
  EXPECT_EQ(plotPixel(7, 90), 0);     // (-1.992, 0): the spike's tip, inside
  EXPECT_EQ(plotPixel(90, 90), 0);    // the centre, c = 0
  EXPECT_EQ(plotPixel(100, 90), 0);   // (0.24, 0): just above the cardioid's cusp
  EXPECT_EQ(plotPixel(103, 90), 13);  // (0.312, 0): below the cusp, creeping out: count 12
  EXPECT_EQ(plotPixel(153, 90), 4);   // (1.512, 0): 1.512, 3.798..., count 3
  EXPECT_EQ(plotPixel(179, 179), 3);  // (2.136, 2.136)
  EXPECT_EQ(plotPixel(90, 0), 3);     // (0, -2.16)
  EXPECT_EQ(plotPixel(90, 7), 4);     // (0, -1.992): -1.992i, then -3.968 - 1.992i, count 3
  expectGolden("plot_default", area);
}

TEST(PlotScan, TouchesOnlyThePlotAreaAndPutsThePenBack) {
  startUp();
  const uint16_t pen = Pen;
  plotScan();
  EXPECT_EQ(Pen, pen);
  hidePointer();  // the pointer was drawn again where it was; take it off to see under it
  for (int offset = 0; offset < static_cast<int>(ScreenBytes); ++offset) {
    if (insidePlot(offset))
      ASSERT_LE(Screen[offset], 15) << offset;
    else
      ASSERT_EQ(Screen[offset], Ground) << offset;
  }
  EXPECT_FALSE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 190);
  // Both coordinates went on by repeated addition: one step past the last row and pixel.
  double x = -90 * 0.024, y = -90 * 0.024;
  for (int i = 0; i < PlotSize; ++i) {
    x = x + 0.024;
    y = y + 0.024;
  }
  EXPECT_EQ(View.rowX, x);
  EXPECT_EQ(Progress.columnY, y);
}

TEST(PlotScan, LimitsThatPaintNothing) {
  struct Case {
    int16_t limit;
    uint8_t juliaMode;
  };
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 0}, Case{0, 0}, Case{-3, 1}}) {
    startUp();
    Params.iterationLimit = c.limit;
    Params.juliaMode = static_cast<FractalMode>(c.juliaMode);
    plotScan();
    hidePointer();
    EXPECT_EQ(plotArea(), Area(PlotSize * PlotSize, 0)) << c.limit << " julia " << int(c.juliaMode);
  }
}

TEST(PlotScan, AtLimitOneEscapeIsNeitherReadNorObeyed) {
  startUp();
  ASSERT_TRUE(replayLoadScript("key 27\npoll\n", nullptr));
  int16_t x, y;
  uint16_t b;
  readMouse(x, y, b);
  ASSERT_TRUE(keyWaiting());
  Params.iterationLimit = 1;
  plotScan();
  EXPECT_FALSE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 190);
  EXPECT_EQ(replayKeysBuffered(), 1);  // left for the main loop
}

TEST(PlotScan, JuliaAtLimitTwoPaintsThePointsOutsideTheCircle) {
  startUp();
  Params.iterationLimit = 2;
  Params.juliaMode = static_cast<FractalMode>(7);  // any value but 0 is true
  Params.juliaX = 0.3;                             // c plays no part before the first update
  plotScan();
  double x = -90 * 0.024;
  int painted = 0;
  for (int r = 0; r < PlotSize; ++r) {
    double y = -90 * 0.024;
    for (int k = 0; k < PlotSize; ++k) {
      const bool outside = x * x + y * y > 4;
      ASSERT_EQ(plotPixel(r, k), outside ? 2 : 0) << r << "," << k;
      painted += outside;
      y = y + 0.024;
    }
    x = x + 0.024;
  }
  EXPECT_GT(painted, 5000);
}

TEST(PlotScan, AKeyOtherThanEscapeIsConsumedAndTheScanGoesOn) {
  startUp();
  ASSERT_TRUE(replayLoadScript("key 65 66 after 500\npoll\n", nullptr));
  int16_t x, y;
  uint16_t b;
  readMouse(x, y, b);
  plotScan();
  EXPECT_FALSE(Progress.plotAborted);
  EXPECT_EQ(replayKeysBuffered(), 0);  // both read during the plot, neither left for the main loop
  expectGolden("plot_default", plotArea());
}

TEST(PlotScan, RequestedThroughTheMainLoop) {
  startUp();
  ASSERT_TRUE(replayLoadScript("poll\n", nullptr));
  Modal.plotRequested = true;
  mainLoopPass();
  EXPECT_FALSE(Modal.plotRequested);
  EXPECT_EQ(Progress.scanRow, 190);
  EXPECT_EQ(plotPixel(0, 0), 3);
}

TEST(PlotAbort, EscapeDuringRowFiveColumnForty) {
  startUp();
  const Area full = uninterruptedPlot();
  const long before = updatesBefore(11, View.rowX, 16, 40);
  EXPECT_EQ(before, 5 * 180 + 40);  // every pixel of rows 0..5 escapes after one update
  escapeAfter(before);
  plotScan();
  EXPECT_TRUE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 16);
  EXPECT_EQ(replayKeysBuffered(), 0);
  hidePointer();
  const Area area = plotArea();
  EXPECT_EQ(rows(area, 0, 5), rows(full, 0, 5));
  for (int k = 0; k < 40; ++k) EXPECT_EQ(plotPixel(5, k), full[5 * PlotSize + k]) << k;
  EXPECT_EQ(full[5 * PlotSize + 40], 3);
  EXPECT_EQ(plotPixel(5, 40), 0);  // its count was below the limit: blanked
  for (int k = 41; k < PlotSize; ++k) EXPECT_EQ(plotPixel(5, k), 0) << k;
  EXPECT_EQ(rows(area, 6, PlotSize), Area((PlotSize - 6) * PlotSize, 0));
  // The interrupted row's real part is kept for the resume.
  double x = -90 * 0.024;
  for (int i = 0; i < 5; ++i) x = x + 0.024;
  EXPECT_EQ(View.rowX, x);
}

namespace {

// A default plot stopped by Escape during the pixel at plot row 5, column 40.
void interruptAtRowFiveColumnForty() {
  startUp();
  escapeAfter(updatesBefore(11, View.rowX, 16, 40));
  plotScan();
  ASSERT_TRUE(Progress.plotAborted);
  ASSERT_EQ(Progress.scanRow, 16);
  ASSERT_TRUE(replayLoadScript("", nullptr));
}

}  // namespace

TEST(PlotResume, FinishesThePictureAsIfNeverInterrupted) {
  startUp();
  const Area full = uninterruptedPlot();
  interruptAtRowFiveColumnForty();
  hidePointer();
  const std::vector<uint8_t> before = screenNow();
  drawPointer();
  resumeAt(200, 100);
  const uint16_t pen = Pen;
  EXPECT_FALSE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 190);
  EXPECT_EQ(Pen, pen);
  hidePointer();
  EXPECT_TRUE(plotArea() == full);
  EXPECT_TRUE(sameOutsidePlot(screenNow(), withPlotCentreReadout(before)));
}

TEST(PlotResume, ASecondEscapeStopsItAgainAndTheNextResumeFinishes) {
  startUp();
  const Area full = uninterruptedPlot();
  interruptAtRowFiveColumnForty();
  // Stop the resume in its second update of a pixel of screen row 100 (plot row 89).
  const int column = 20;
  Progress.plotAborted = false;
  iterateMandelbrot(View.rowX + 84 * View.step, View.leftY + column * View.step);
  Progress.plotAborted = true;
  ASSERT_GT(iterationCount, 2);
  ASSERT_LT(iterationCount, 15);
  escapeAfter(updatesBefore(16, View.rowX, 100, column) + 1);
  resumeAt(200, 100);
  EXPECT_TRUE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 100);
  hidePointer();
  const Area area = plotArea();
  EXPECT_TRUE(rows(area, 0, 89) == rows(full, 0, 89));
  for (int k = 0; k < column; ++k) EXPECT_EQ(plotPixel(89, k), full[89 * PlotSize + k]) << k;
  EXPECT_NE(full[89 * PlotSize + column], 0);
  EXPECT_EQ(plotPixel(89, column), 0);
  EXPECT_TRUE(rows(area, 90, PlotSize) == Area(90 * PlotSize, 0));

  ASSERT_TRUE(replayLoadScript("", nullptr));
  drawPointer();
  resumeAt(131, 191);  // the rectangle's far corners still count
  EXPECT_FALSE(Progress.plotAborted);
  EXPECT_EQ(Progress.scanRow, 190);
  hidePointer();
  EXPECT_TRUE(plotArea() == full);
}

TEST(PlotResume, TheRemainingRowsTakeTheCurrentLimit) {
  struct Case {
    int16_t before, after;
  };
  // Abort in the middle of plot row 60, where counts from 2 to past 30 meet.
  const int row = 60, column = 100;
  for (const Case c : {Case{30, 8}, Case{8, 30}}) {
    startUp();
    Params.iterationLimit = c.before;
    const Area first = uninterruptedPlot();
    Params.iterationLimit = c.after;
    const Area second = uninterruptedPlot();
    ASSERT_NE(rows(first, row, row + 1), rows(second, row, row + 1));
    Params.iterationLimit = c.before;
    escapeAfter(updatesBefore(11, View.rowX, 11 + row, column));
    plotScan();
    ASSERT_EQ(Progress.scanRow, 11 + row);
    ASSERT_TRUE(replayLoadScript("", nullptr));
    Params.iterationLimit = c.after;
    resumeAt(250, 50);
    hidePointer();
    const Area area = plotArea();
    EXPECT_TRUE(rows(area, 0, row) == rows(first, 0, row)) << c.before << " to " << c.after;
    EXPECT_TRUE(rows(area, row + 1, PlotSize) == rows(second, row + 1, PlotSize));
    // The interrupted row is drawn again with the new limit; what the new limit leaves
    // unpainted keeps the earlier colour.
    for (int k = 0; k < PlotSize; ++k) {
      const uint8_t painted = second[row * PlotSize + k];
      const uint8_t earlier = k < column ? first[row * PlotSize + k] : 0;
      EXPECT_EQ(plotPixel(row, k), painted != 0 ? painted : earlier) << k;
    }
  }
}

TEST(PlotResume, OutsideItsRectangleOrWithNothingInterruptedNothingChanges) {
  struct Case {
    int16_t x, y;
    bool interrupted;
  };
  const Case cases[] = {
      {130, 100, true},   // one column left of the rectangle
      {312, 100, true},   // right of it
      {200, 10, true},    // above it
      {200, 192, true},   // below it
      {200, 100, false},  // inside, but no picture was interrupted
  };
  for (const Case c : cases) {
    if (c.interrupted) {
      interruptAtRowFiveColumnForty();
    } else {
      startUp();
      plotScan();
    }
    resumeAt(c.x, c.y);
    const PlotProgress progress = Progress;
    const ViewMapping view = View;
    const uint16_t pen = Pen;
    hidePointer();
    std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
    drawPointer();
    resumePlot();
    EXPECT_EQ(Pen, pen);
    hidePointer();
    EXPECT_TRUE(std::vector<uint8_t>(Screen, Screen + ScreenBytes) == before) << c.x << "," << c.y;
    EXPECT_EQ(Progress.scanRow, progress.scanRow);
    EXPECT_EQ(Progress.plotAborted, progress.plotAborted);
    EXPECT_EQ(Progress.columnY, progress.columnY);
    EXPECT_EQ(View.rowX, view.rowX);
  }
}

TEST(PlotResume, KeepsTheInterruptedPictureAfterTheSettingsMove) {
  startUp();
  const Area full = uninterruptedPlot();
  interruptAtRowFiveColumnForty();
  // A recentring, a zoom and a reset change the settings but not the picture being drawn.
  Params.centreX = 0.5;
  Params.centreY = -0.5;
  Params.magnification = 50;
  resetParams();
  Params.centreX = 0.5;
  Params.centreY = -0.5;
  hidePointer();
  drawCentreReadout(Params.centreX, Params.centreY);  // as the recentring click shows it
  const std::vector<uint8_t> before = screenNow();
  drawPointer();
  resumeAt(200, 100);
  hidePointer();
  EXPECT_TRUE(plotArea() == full);
  EXPECT_EQ(Params.centreX, 0.5);
  EXPECT_EQ(Params.centreY, -0.5);
  EXPECT_EQ(View.plotCentreX, 0.0);
  EXPECT_EQ(View.plotCentreY, 0.0);
  // The readout shows the centre of the picture again, not the clicked one.
  const std::vector<uint8_t> expected = withPlotCentreReadout(before);
  EXPECT_FALSE(sameOutsidePlot(before, expected));
  EXPECT_TRUE(sameOutsidePlot(screenNow(), expected));
}
