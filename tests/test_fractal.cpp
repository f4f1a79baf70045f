// The view mapping and the escape-time iteration.
#include <gtest/gtest.h>

#include <cmath>

#include "app/state.h"
#include "fractal/iterate.h"
#include "fractal/params.h"
#include "fractal/plot.h"

using namespace kelp::fractal;

namespace {

void startUp() {
  resetParams();
  computeView();
  initInterfaceState();
  Progress = PlotProgress{};
}

}  // namespace

TEST(ResetParams, StartUpValuesAndTheViewLeftAlone) {
  Params.centreX = 1.5;
  Params.centreY = -0.5;
  Params.juliaX = 0.25;
  Params.juliaY = 0.75;
  Params.iterationLimit = 200;
  Params.magnification = 42;
  Params.multiplier = 100;
  Params.juliaMode = FractalMode::Julia;
  computeView();
  const ViewMapping before = View;
  resetParams();
  EXPECT_EQ(Params.centreX, 0.0);
  EXPECT_EQ(Params.centreY, 0.0);
  EXPECT_EQ(Params.juliaX, 0.0);
  EXPECT_EQ(Params.juliaY, 0.0);
  EXPECT_EQ(Params.iterationLimit, 15);
  EXPECT_EQ(Params.magnification, 1);
  EXPECT_EQ(Params.multiplier, 1);
  EXPECT_EQ(Params.juliaMode, FractalMode::Mandelbrot);
  // The mapping still describes the picture of the old settings.
  EXPECT_EQ(View.step, before.step);
  EXPECT_EQ(View.plotCentreX, 1.5);
  EXPECT_EQ(View.plotCentreY, -0.5);
}

TEST(ComputeView, DefaultPicture) {
  startUp();
  EXPECT_EQ(View.step, 0.024);
  EXPECT_DOUBLE_EQ(View.rowX, -2.16);
  EXPECT_DOUBLE_EQ(View.leftY, -2.16);
  EXPECT_EQ(View.plotCentreX, 0.0);
  EXPECT_EQ(View.plotCentreY, 0.0);
}

TEST(ComputeView, StepFromTheWrappedSixteenBitProduct) {
  struct Case {
    int16_t magnification, multiplier;
    double divisor;  // the product as the view uses it
  };
  const Case cases[] = {
      {1, 1, 1},          // the start-up picture
      {100, 100, 10000},  // the panel's largest zoom
      {37, 10, 370},      // any product, not only powers of ten
      {20000, 1, 20000},  // above the panel's range: used as it is
      {32767, 1, 32767},  //
      {300, 300, 24464},  // 90000 wraps to 24464
      {-1, -1, 1},        // a product of negatives can be positive
      {200, 200, 1},      // 40000 wraps to -25536: below 1 counts as 1
      {256, 256, 1},      // 65536 wraps to 0
      {0, 10, 1},         // zero
      {-5, 1, 1},         // negative
      {-32768, -1, 1},    // 32768 wraps to -32768
  };
  for (const Case c : cases) {
    startUp();
    Params.magnification = c.magnification;
    Params.multiplier = c.multiplier;
    computeView();
    EXPECT_EQ(View.step, 0.024 / c.divisor) << c.magnification << " * " << c.multiplier;
  }
}

TEST(ComputeView, EveryProductGivesAFinitePositiveStep) {
  startUp();
  for (int16_t multiplier :
       {int16_t{1}, int16_t{10}, int16_t{100}, int16_t{0}, int16_t{-1}, int16_t{32767}, int16_t{-32768}}) {
    Params.multiplier = multiplier;
    for (int m = -32768; m <= 32767; ++m) {
      Params.magnification = static_cast<int16_t>(m);
      computeView();
      ASSERT_TRUE(std::isfinite(View.step) && View.step > 0.0) << m << " * " << multiplier;
      ASSERT_LE(View.step, 0.024);
    }
  }
}

TEST(ComputeView, CornersAndCentreOfAMovedPicture) {
  startUp();
  Params.centreX = -0.75;
  Params.centreY = 0.1;
  Params.magnification = 37;
  Params.multiplier = 10;
  computeView();
  const double step = 0.024 / 370;
  EXPECT_EQ(View.step, step);
  EXPECT_EQ(View.rowX, -0.75 - 90 * step);
  EXPECT_EQ(View.leftY, 0.1 - 90 * step);
  EXPECT_EQ(View.plotCentreX, -0.75);
  EXPECT_EQ(View.plotCentreY, 0.1);
}

// iterationCount and pixelColour for one pixel.
struct Outcome {
  int16_t count;
  uint8_t colour;
  bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "count " << o.count << " colour " << int(o.colour);
}

Outcome mandelbrot(double x, double y, int16_t limit) {
  Params.iterationLimit = limit;
  iterateMandelbrot(x, y);
  return {iterationCount, pixelColour};
}

Outcome julia(double x, double y, double cx, double cy, int16_t limit) {
  Params.iterationLimit = limit;
  Params.juliaX = cx;
  Params.juliaY = cy;
  iterateJulia(x, y);
  return {iterationCount, pixelColour};
}

TEST(IterateMandelbrot, Cases) {
  struct Case {
    double x, y;
    int16_t limit;
    Outcome expected;
  };
  const Case cases[] = {
      {2, 0, 15, {3, 4}},          // z = 2 (exactly on the circle, stays), then 6
      {-2.16, -2.16, 15, {2, 3}},  // the default picture's top-left pixel
      {0, 0, 15, {15, 1}},         // never leaves: ends at the limit
      {-2, 0, 256, {256, 2}},      // z = -2, 2, 2, ...: |z|^2 stays exactly 4
      {0, 2, 15, {3, 4}},          // z = 2i, then -4 + 2i
      {0.25, 0, 256, {256, 2}},    // the cardioid's cusp creeps towards 1/2 and never leaves
      {-1, 0, 100, {100, 11}},     // the period-2 cycle 0, -1, 0, ...
      {2, 0, 1, {1, 2}},           // limit 1: no update at all
      {0, 0, 1, {1, 2}},           // limit 1, a point inside
      {-2.16, -2.16, 2, {2, 3}},   // limit 2: every Mandelbrot pixel returns 2,
      {0, 0, 2, {2, 3}},           //          escaping or not
      {2, 0, 3, {3, 4}},           // escapes at the count that equals the limit
      {0, 0, 0, {1, 2}},           // limits below 1 end the loop at once
      {0, 0, -7, {1, 2}},          // (signed comparison)
      {3, 0, 15, {2, 3}},          // the earliest Mandelbrot escape is at count 2
  };
  for (const Case c : cases) {
    resetParams();
    Progress = PlotProgress{};
    EXPECT_EQ(mandelbrot(c.x, c.y, c.limit), c.expected) << c.x << "," << c.y << " limit " << c.limit;
    EXPECT_FALSE(Progress.plotAborted);
  }
}

TEST(IterateJulia, Cases) {
  struct Case {
    double x, y, cx, cy;
    int16_t limit;
    Outcome expected;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 15, {15, 1}},   // |z|^2 stays 1
      {2, 0, 0, 0, 15, {2, 3}},    // |z|^2 = 4 stays in, then z = 4
      {0, 2, 0, 0, 15, {2, 3}},    // 2i on the circle, then -4
      {3, 0, 0, 0, 15, {1, 2}},    // outside from the start: count 1
      {3, 0, 0, 0, 1, {1, 2}},     // escape is tested before the limit
      {3, 0, 0, 0, 2, {1, 2}},     // limit 2: painted with colour 2
      {0.5, 0, 0, 0, 2, {2, 3}},   //          all others return 2
      {0, 0, -1, 0, 50, {50, 6}},  // 0, -1, 0, ...
      {0, 0, 0.5, 0, 30, {6, 7}},  // 0, .5, .75, 1.0625, 1.62890625, then 3.15... after 5 updates
      {0, 0, 0, 1, 40, {40, 11}},  // i, -1 + i, -i, -1 + i, ...: a cycle
      {0.1, 0.1, 0, 0, 0, {1, 2}},
  };
  for (const Case c : cases) {
    resetParams();
    Progress = PlotProgress{};
    EXPECT_EQ(julia(c.x, c.y, c.cx, c.cy, c.limit), c.expected)
        << c.x << "," << c.y << " c " << c.cx << "," << c.cy << " limit " << c.limit;
  }
}

TEST(PixelColour, CountModFifteenPlusOne) {
  // c = 0 never escapes, so the count equals the limit.
  const int16_t counts[] = {1, 2, 3, 14, 15, 16, 29, 30, 31, 255, 256, 32767};
  const uint8_t colours[] = {2, 3, 4, 15, 1, 2, 15, 1, 2, 1, 2, 8};
  for (size_t i = 0; i < std::size(counts); ++i) {
    resetParams();
    EXPECT_EQ(mandelbrot(0, 0, counts[i]), (Outcome{counts[i], colours[i]})) << counts[i];
  }
}

TEST(IterateMandelbrot, AnAbortFlagAlreadySetEndsTheLoopAfterOneUpdate) {
  startUp();
  Progress.plotAborted = true;
  EXPECT_EQ(mandelbrot(0, 0, 15), (Outcome{2, 3}));
  EXPECT_TRUE(Progress.plotAborted);  // set and never cleared here
}
