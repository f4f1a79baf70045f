// Settings a host carries in its own form (the page's address): loaded exactly, brought into
// the panel's ranges as a parameter file's are, drawn as a file's load draws them, and read
// back as the last plot started from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "app/clicks.h"
#include "app/hostfiles.h"
#include "app/state.h"
#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "gfx/screen.h"
#include "hosts/replay/replay.h"

using namespace kelp::fractal;

namespace {
// Gives a test the start-up state, whatever ran before it. computeView has to follow resetParams,
// which leaves the old view mapping in place, and the cleared Screen keeps earlier pixels out of a
// picture comparison.
void startUp() {
  ASSERT_TRUE(replayLoadScript("", nullptr));
  resetParams();
  computeView();
  initInterfaceState();
  std::memset(Screen, 0, ScreenBytes);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(HostSettings, LoadKeepsEveryRealExactlyAndBringsTheWholeNumbersIntoThePanelsRanges) {
  struct Case {
    HostSettings given;
    FractalParams expected;
    const char* what;
  };
  // The multiplier snaps to a step instead of being clamped: 7 is between 1 and 100 yet loads as
  // 10. 100000 tests that the range check comes before narrowing: cut to 16 bits first it would be
  // -31072, and the limit would end at 1, not 256.
  const Case cases[] = {
      {{-0.14057142857142857, 0.096, 0.1 + 0.2, -1e-300, 64, 7, 10, true},
       {-0.14057142857142857, 0.096, 0.1 + 0.2, -1e-300, 64, 7, 10, FractalMode::Julia},
       "reals of more than four decimals"},
      {{0.0, 0.0, 0.0, 0.0, 0, 0, 7, false},
       {0.0, 0.0, 0.0, 0.0, 1, 1, 10, FractalMode::Mandelbrot},
       "below the ranges"},
      {{0.0, 0.0, 0.0, 0.0, 100000, 500, 100000, false},
       {0.0, 0.0, 0.0, 0.0, 256, 100, 100, FractalMode::Mandelbrot},
       "above them, past 16 bits"},
      {{NaN, Inf, -Inf, NaN, 15, 1, 1, false},
       {0.0, 0.0, 0.0, 0.0, 15, 1, 1, FractalMode::Mandelbrot},
       "not finite"},
  };
  for (const Case& c : cases) {
    startUp();
    loadSettingsAtStart(c.given);
    // A NaN left in Params would fail here too, since NaN never equals itself.
    EXPECT_EQ(Params, c.expected) << c.what;
    EXPECT_EQ(plotsStarted(), 0u) << c.what << ": nothing is plotted";
  }
}

TEST(HostSettings, LoadDrawsThePanelAsTheParameterFileOfTheSameSettings) {
  const HostSettings settings{-0.75, 0.125, 0.25, -0.5, 200, 35, 10, true};
  // These reals are exact in binary and have at most three decimals, so rounding in the file
  // cannot make the two panels differ.
  FractalParams params{-0.75, 0.125, 0.25, -0.5, 200, 35, 10, FractalMode::Julia};
  uint8_t file[CurrentLayoutBytes];
  encodeParams(params, file);

  startUp();
  loadParamFileAtStart(file, sizeof file);
  // This has to be a copy, because the second startUp clears Screen.
  const std::vector<uint8_t> byFile(Screen, Screen + ScreenBytes);
  startUp();
  loadSettingsAtStart(settings);
  EXPECT_EQ(std::vector<uint8_t>(Screen, Screen + ScreenBytes), byFile);
}

TEST(HostSettings, TheLastPlotsSettingsAreThoseItStartedFrom) {
  startUp();
  loadSettingsAtStart({-0.5, 0.25, 0.0, 0.0, 20, 2, 1, false});
  plotScan();
  Params.centreX = 1.0;  // a recentre after the plot
  EXPECT_EQ(plotsStarted(), 1u);
  // Params.centreX is 1.0 by now, so settings read from the live Params would fail the first
  // check, which wants -0.5.
  const HostSettings last = lastPlotSettings();
  EXPECT_EQ(last.centreX, -0.5);
  EXPECT_EQ(last.centreY, 0.25);
  EXPECT_EQ(last.iterationLimit, 20);
  EXPECT_EQ(last.magnification, 2);
  EXPECT_EQ(last.multiplier, 1);
  EXPECT_FALSE(last.julia);
}
