// The explorer's engine: its picture at rest against kelp-orbit-render's still of the same
// view (the renderer's PNG, read back by libpng), its moves against MPFR arithmetic, and
// the preview.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <chrono>
#include <string>
#include <vector>

#include "explore/engine.h"
#include "explore/engine_input.h"
#include "explore/engine_view.h"
#include "fractal/params.h"
#include "render/colouring.h"
#include "render/decimal.h"
#include "render/minibrot.h"
#include "render/picture.h"
#include "render/pool.h"
#include "render/reference.h"
#include "render/viewfile.h"
#include "tests/support/png.h"
#include "tests/support/scratch.h"

namespace {

using namespace std::chrono_literals;

RenderView viewAt(const char* x, const char* y, const char* zoom, int32_t limit, ScreenSize screen) {
  RenderView v;
  setViewValue(v, ViewValue::CentreX, x);
  setViewValue(v, ViewValue::CentreY, y);
  setViewValue(v, ViewValue::Zoom, zoom);
  v.limit = limit;
  return viewOnScreen(v, screen);
}

ColourOptions smoothColours(bool automatic) {
  ColourOptions c;
  c.kind = ColouringKind::Smooth;
  c.paletteName = "ember";
  EXPECT_TRUE(builtInGradient(c.paletteName, c.gradient));
  c.scale = 24.0;
  c.autoScale = automatic;
  return c;
}

// The renderer's still of the view, the pixels of its PNG as libpng reads them.
std::vector<uint8_t> rendererStill(const RenderView& view, const ColourOptions& colours, const ScratchDir& dir) {
  ThreadPool pool(3);
  std::string reason;
  const std::string path = dir / "still.png";
  EXPECT_TRUE(renderToFile(view, pool, path, reason, nullptr, colours)) << reason;
  const PngPicture png = readPng(path);
  EXPECT_TRUE(png.ok);
  EXPECT_EQ(png.width, static_cast<png_uint_32>(view.width));
  EXPECT_EQ(png.height, static_cast<png_uint_32>(view.height));
  return png.pixels;
}

RestPicture atRest(ExploreEngine& engine) {
  EXPECT_TRUE(engine.waitForRest(120s));
  RestPicture picture;
  EXPECT_TRUE(engine.restPicture(picture));
  return picture;
}

struct RestCase {
  const char* name;
  const char* x;
  const char* y;
  const char* zoom;
  int32_t limit;
  bool julia;
  int colours;  // 0 bands, 1 smooth at a given scale, 2 smooth fitted, 3 distance
};

ColourOptions coloursOfCase(int which) {
  if (which == 0) return {};
  ColourOptions c = smoothColours(which == 2);
  if (which == 3) c.kind = ColouringKind::Distance;
  return c;
}

// Views on both paths: the double kernel's, the deep kernel's in doubles and past them.
const RestCase RestCases[] = {
    {"start-up view", "-0.75", "0", "1", 64, false, 0},
    {"seahorse valley", "-0.7453", "0.1127", "300", 600, false, 1},
    {"elephant valley", "0.2925", "0.0149", "4000", 800, false, 2},
    {"c = i at 1e30", "0", "1", "1e30", 400, false, 0},
    {"Misiurewicz point at 1e50",
     "-0.77568376800905379746948350393474104572824650461580039479495200",
     "0.13646736829469012473320440961784876519777211159246769640780019", "1e50", 3000, false, 2},
    {"c = i at 1e320", "0", "1", "1e320", 1500, false, 1},
    {"Julia set at 1e20", "1.5275031186435346107897", "-0.0759121783522878670718", "1e20", 800, true, 0},
    {"distances at 1e40", "0", "1", "1e40", 600, false, 3},
};

TEST(ExploreEngine, APictureAtRestIsTheRenderersStillOfItsView) {
  ExploreEngine engine(4);
  engine.setAutoLimit(false);
  for (const RestCase& c : RestCases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RenderView view = viewAt(c.x, c.y, c.zoom, c.limit, {72, 40});
    if (c.julia) {
      setViewValue(view, ViewValue::JuliaX, "-0.8");
      setViewValue(view, ViewValue::JuliaY, "0.156");
      view.julia = true;
    }
    const ColourOptions colours = coloursOfCase(c.colours);
    engine.setColours(colours);
    engine.show(view);
    const RestPicture rest = atRest(engine);
    EXPECT_EQ(rest.view.limit, c.limit);
    EXPECT_EQ(rest.pixels, rendererStill(rest.view, colours, dir));
  }
}

TEST(ExploreEngine, AFlightComesToRestOnTheRenderersStillWithTheReferenceItKept) {
  ExploreEngine engine(4);
  engine.setAutoLimit(false);
  const ColourOptions colours = smoothColours(false);
  engine.setColours(colours);
  const ScreenSize screen{64, 48};
  RenderView view = viewAt("0", "1", "1e40", 500, screen);
  engine.show(view);
  const RestPicture first = atRest(engine);
  ASSERT_EQ(first.view.referenceXDecimal, "0");
  // Zooms about points off the centre near the first reference (at (32, 23) first, then
  // (28, 26), (26, 26), (24, 30), (22, 32)), some shown before the last came to rest.
  const double points[][2] = {{36, 20}, {30, 26}, {28, 22}, {26, 28}};
  int step = 0;
  for (const auto& p : points) {
    view = zoomedAbout(view, p[0], p[1], 2.0).view;
    engine.show(view);
    if (++step % 2 == 0) {
      ScratchDir dir;
      const RestPicture rest = atRest(engine);
      // Zoomed into its neighbourhood, the first reference serves on: the view names it.
      EXPECT_EQ(rest.view.referenceXDecimal, first.view.referenceXDecimal);
      EXPECT_EQ(rest.view.referenceYDecimal, first.view.referenceYDecimal);
      EXPECT_EQ(rest.pixels, rendererStill(rest.view, colours, dir));
    }
  }
  // Dragged out of its picture, the reference is made anew at the centre.
  view = panned(view, 200, 0).view;
  engine.show(view);
  ScratchDir dir;
  const RestPicture moved = atRest(engine);
  EXPECT_EQ(moved.view.referenceXDecimal, decimalOf(view, ViewValue::CentreX));
  EXPECT_EQ(moved.pixels, rendererStill(moved.view, colours, dir));
  // Far out of the reference's depth it is made anew too, with the bits the view needs: a
  // view saved there names no more than a view file may.
  engine.show(viewAt("0", "1", "1e60", 500, screen));
  const RestPicture deep = atRest(engine);
  engine.show(viewAt("0", "1", "1e20", 500, screen));
  const RestPicture out = atRest(engine);
  EXPECT_LT(out.view.referencePrecision, deep.view.referencePrecision);
  RenderView saved;
  std::string reason;
  EXPECT_TRUE(readViewFileText(viewFileText(out.view), saved, reason)) << reason;
  EXPECT_EQ(saved, out.view);
  EXPECT_EQ(out.pixels, rendererStill(out.view, colours, dir));
}

TEST(ExploreEngine, NewColoursAtRestAreTheStillsComputingOnlyWhatWasNotFound) {
  ExploreEngine engine(2);
  engine.setAutoLimit(false);
  const RenderView view = viewAt("-0.7453", "0.1127", "300", 400, {48, 32});
  engine.show(view);
  atRest(engine);
  int64_t rests = engine.status().restCount;
  // Bands find the counts alone: the first smooth colouring computes the view again (one
  // more picture at rest), and after it the smooth counts serve every colouring but
  // distances, which compute once more.
  const struct {
    int colours;
    bool computes;
  } steps[] = {{1, true}, {2, false}, {0, false}, {1, false}, {3, true}, {2, false}, {0, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.colours);
    ScratchDir dir;
    const ColourOptions colours = coloursOfCase(step.colours);
    engine.setColours(colours);
    const RestPicture rest = atRest(engine);
    EXPECT_EQ(rest.pixels, rendererStill(rest.view, colours, dir));
    rests += step.computes ? 1 : 0;
    EXPECT_EQ(engine.status().restCount, rests);
  }
}

TEST(ExploreEngine, TheAutomaticLimitRisesWithTheBoundarysCountsAndStaysExact) {
  ExploreEngine engine(4);
  const RenderView view = viewAt("-0.7453", "0.1127", "3000", 20, {64, 40});
  engine.show(view);
  ScratchDir dir;
  const RestPicture rest = atRest(engine);
  EXPECT_GT(rest.view.limit, 20);
  EXPECT_EQ(rest.pixels, rendererStill(rest.view, {}, dir));
}

TEST(ExploreEngine, ThePreviewIsTheLastFrameMovedAndScaled) {
  ExploreEngine engine(2);
  engine.setAutoLimit(false);
  const ScreenSize screen{64, 40};
  const RenderView view = viewAt("-0.75", "0", "1", 64, screen);
  engine.show(view);
  atRest(engine);
  std::vector<uint32_t> before, after;
  ScreenSize size;
  ASSERT_TRUE(engine.takeFrame(before, size));
  // A zoom by 2 about pixel (16, 10): pixel (16 + 2i, 10 + 2j) of the preview is the old
  // pixel (16 + i, 10 + j) for the pixels near it.
  engine.show(zoomedAbout(view, 16, 10, 2.0).view);
  ASSERT_TRUE(engine.takeFrame(after, size));
  ASSERT_EQ(size, screen);
  for (int j = -3; j <= 3; ++j)
    for (int i = -3; i <= 3; ++i)
      EXPECT_EQ(after[static_cast<size_t>((10 + 2 * j) * 64 + 16 + 2 * i)],
                before[static_cast<size_t>((10 + j) * 64 + 16 + i)])
          << i << "," << j;
}

// Plays out the session's animation and search, as a host's frames would.
void settle(ExploreSession& session) {
  const auto until = ExploreSession::Clock::now() + 120s;
  do session.tick(ExploreSession::Clock::now());
  while (session.busy() && ExploreSession::Clock::now() < until);
}

TEST(ExploreSession, TheStatusShowsTheFoundMinibrotsPeriodWhileItIsInView) {
  ExploreEngine engine(2);
  const ScreenSize screen{64, 40};
  const RenderView start = viewAt("-0.7453", "0.1127", "1e3", 1000, screen);
  ExploreSession session(engine, start);
  EXPECT_EQ(session.minibrotPeriod(), 0);
  session.key(ExploreKey::Char, 'n', false, 0, 0);
  settle(session);
  // The view framed on the nucleus the search finds from the start, its period shown.
  std::string reason;
  const std::optional<Minibrot> m = findMinibrot(start, reason);
  ASSERT_TRUE(m) << reason;
  EXPECT_EQ(decimalOf(session.current(), ViewValue::CentreX), m->x);
  EXPECT_EQ(session.minibrotPeriod(), m->period);
  const RenderView framed = session.current();
  // Zoomed out a little, away and back, zoomed out past it, and in again.
  const struct {
    const char* step;
    bool shown;
  } steps[] = {{"out x4", true}, {"home", false}, {"back", true}, {"out x128", false}, {"in x4", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    const std::string s = step.step;
    if (s == "home") session.key(ExploreKey::Home, 0, false, 0, 0);
    else if (s == "back") session.key(ExploreKey::Backspace, 0, false, 0, 0);
    else session.go(zoomedAbout(framed, 32, 19, s == "out x4" ? 0.25 : s == "in x4" ? 4.0 : 1.0 / 128).view);
    settle(session);
    EXPECT_EQ(session.minibrotPeriod(), step.shown ? m->period : 0);
  }
}

// The point under a screen pixel, in MPFR from the view's decimals: X + (x - W/2) step and
// Y + (H/2 - 1 - y) step, step = 0.024 / zoom * 180 / min(W, H).
std::pair<double, double> offsetOf(const RenderView& from, const DecimalPoint& p, double& stepOut) {
  mpfr_t a, b, step, zoom;
  for (mpfr_t* m : {&a, &b, &step, &zoom}) mpfr_init2(*m, 40000);
  mpfr_set_str(zoom, decimalOf(from, ViewValue::Zoom).c_str(), 10, MPFR_RNDN);
  mpfr_set_str(step, "0.024", 10, MPFR_RNDN);
  mpfr_div(step, step, zoom, MPFR_RNDN);
  mpfr_mul_ui(step, step, 180, MPFR_RNDN);
  mpfr_div_ui(step, step, static_cast<unsigned long>(std::min(from.width, from.height)), MPFR_RNDN);
  mpfr_set_str(a, p.x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(b, decimalOf(from, ViewValue::CentreX).c_str(), 10, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_div(a, a, step, MPFR_RNDN);
  const double right = mpfr_get_d(a, MPFR_RNDN);
  mpfr_set_str(a, p.y.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(b, decimalOf(from, ViewValue::CentreY).c_str(), 10, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_div(a, a, step, MPFR_RNDN);
  const double up = mpfr_get_d(a, MPFR_RNDN);
  stepOut = mpfr_get_d(step, MPFR_RNDN);
  for (mpfr_t* m : {&a, &b, &step, &zoom}) mpfr_clear(*m);
  return {right, up};
}

double zoomRatio(const RenderView& a, const RenderView& b) {
  mpfr_t x, y;
  mpfr_init2(x, 80), mpfr_init2(y, 80);
  mpfr_set_str(x, decimalOf(a, ViewValue::Zoom).c_str(), 10, MPFR_RNDN);
  mpfr_set_str(y, decimalOf(b, ViewValue::Zoom).c_str(), 10, MPFR_RNDN);
  mpfr_div(x, x, y, MPFR_RNDN);
  const double ratio = mpfr_get_d(x, MPFR_RNDN);
  mpfr_clear(x), mpfr_clear(y);
  return ratio;
}

TEST(ExploreViews, AZoomKeepsThePointUnderThePointerAtEveryDepth) {
  const ScreenSize screen{1280, 720};
  for (const char* zoom : {"1", "1e10", "1e100", "1e5000"}) {
    SCOPED_TRACE(zoom);
    const RenderView view = viewAt("-0.743643887037158704752191506114774", "0.131825904205311970493132056385139",
                                   zoom, 100, screen);
    for (const double factor : {2.0, 0.5, 1.1}) {
      const RenderView zoomed = zoomedAbout(view, 1000.0, 100.0, factor).view;
      // The point under (1000, 100) is the same decimal (to a millionth of a pixel) before and after.
      double step = 0;
      const auto [right, up] = offsetOf(view, pointAt(zoomed, 1000.0, 100.0), step);
      EXPECT_NEAR(right, 1000.0 - 640.0, 1e-6);
      EXPECT_NEAR(up, 360.0 - 1.0 - 100.0, 1e-6);
      EXPECT_NEAR(zoomRatio(zoomed, view), factor, 1e-12);
    }
    // A drag moves the picture with the pointer: the point that was at (100, 100) is at (130, 90).
    const RenderView dragged = panned(view, 30, -10).view;
    double step = 0;
    const auto [right, up] = offsetOf(view, pointAt(dragged, 130, 90), step);
    EXPECT_NEAR(right, 100.0 - 640.0, 1e-6);
    EXPECT_NEAR(up, 360.0 - 1.0 - 100.0, 1e-6);
  }
}

TEST(ExploreViews, AZoomPastTheRenderersRangeStopsAtItsEdge) {
  const RenderView deepest = viewAt("0", "1", "5e299999", 100, {64, 64});
  const MoveResult in = zoomedAbout(deepest, 32, 32, 4.0);
  EXPECT_TRUE(in.stopped);
  EXPECT_EQ(decimalOf(in.view, ViewValue::Zoom), "1e300000");
  const MoveResult out = zoomedAbout(viewAt("0", "0", "0.02", 100, {64, 64}), 32, 32, 0.25);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(nearestDouble(decimalOf(out.view, ViewValue::Zoom)).value(), LeastZoom);
}

}  // namespace
