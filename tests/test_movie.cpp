// kelp-orbit-movie: the path checked in MPFR of its own, the frames against the renderer's
// pictures, the movie as ffprobe and ffmpeg's decoder see it, shares and resumes, failures.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "movie/encode.h"
#include "movie/estimate.h"
#include "movie/path.h"
#include "movie/picture.h"
#include "movie/view.h"
#include "movie/work.h"
#include "render/decimal.h"
#include "render/mapping.h"
#include "render/reference.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::string Movie = shellQuoted(KELP_MOVIE_EXE);
const std::string Render = shellQuoted(KELP_RENDER_EXE);

// A small zoom into the seahorse valley, cheap enough for every case here.
constexpr char Valley[] = "'centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300'";

RenderView viewOf(const std::string& line) {
  std::string reason;
  const auto view = viewOfLine(line, reason);
  EXPECT_TRUE(view.has_value()) << line << ": " << reason;
  return view.value_or(RenderView{});
}

MovieSettings settingsOf(std::vector<std::string> stops, double seconds, int32_t fps, bool exact = false) {
  MovieSettings s;
  for (const std::string& stop : stops) s.stops.push_back(viewOf(stop));
  s.seconds = seconds;
  s.fps = fps;
  s.width = 64;
  s.height = 36;
  s.exact = exact;
  return s;
}

// The test's own arithmetic, at 4000 bits: a view's value.
struct Big {
  mpfr_t v;
  Big() { mpfr_init2(v, 4000); }
  explicit Big(const std::string& decimal) : Big() { mpfr_set_str(v, decimal.c_str(), 10, MPFR_RNDN); }
  ~Big() { mpfr_clear(v); }
};

// Where the point at (x, y) is on the frame, in the frame's shorter sides from its centre.
std::pair<double, double> onScreen(const RenderView& frame, const std::string& x, const std::string& y) {
  Big px(x), py(y), cx(decimalOf(frame, ViewValue::CentreX)), cy(decimalOf(frame, ViewValue::CentreY)),
      z(decimalOf(frame, ViewValue::Zoom));
  // The shorter side spans 0.024 * 180 / zoom.
  mpfr_sub(px.v, px.v, cx.v, MPFR_RNDN);
  mpfr_sub(py.v, py.v, cy.v, MPFR_RNDN);
  mpfr_mul(px.v, px.v, z.v, MPFR_RNDN);
  mpfr_mul(py.v, py.v, z.v, MPFR_RNDN);
  return {mpfr_get_d(px.v, MPFR_RNDN) / 4.32, mpfr_get_d(py.v, MPFR_RNDN) / 4.32};
}

double log2ZoomOf(const RenderView& view) {
  Big z(decimalOf(view, ViewValue::Zoom));
  mpfr_log2(z.v, z.v, MPFR_RNDN);
  return mpfr_get_d(z.v, MPFR_RNDN);
}

// The frames of a movie file as ffmpeg decodes them: 8-bit RGB, one after the other.
std::vector<uint8_t> decoded(const std::string& movie, const std::string& dir) {
  const std::string raw = dir + "/decoded.rgb";
  const RunResult r =
      runCommand("ffmpeg -v error -y -i " + shellQuoted(movie) + " -f rawvideo -pix_fmt rgb24 " + shellQuoted(raw), dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<uint8_t> bytes = readBytes(raw);
  std::remove(raw.c_str());
  return bytes;
}

MoviePicture pictureAt(const std::string& path) {
  MoviePicture picture;
  std::string reason;
  EXPECT_TRUE(readPicture(path, picture, reason)) << path << ": " << reason;
  return picture;
}

// How far a keyframed frame is from the exact one, softened: the mean difference of blocks
// of 6x6 pixels in linear light, where much of the exact frame's speckle averages out.
double softDifference(const MoviePicture& exact, const MoviePicture& keyed) {
  EXPECT_EQ(exact.rgb.size(), keyed.rgb.size());
  if (exact.rgb.size() != keyed.rgb.size()) return INFINITY;
  auto linear = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  constexpr int Block = 6;
  const int w = exact.width, h = exact.height;
  double difference = 0;
  int blocks = 0;
  for (int by = 0; by + Block <= h; by += Block)
    for (int bx = 0; bx + Block <= w; bx += Block, ++blocks)
      for (int c = 0; c < 3; ++c) {
        double a = 0, b = 0;
        for (int y = by; y < by + Block; ++y)
          for (int x = bx; x < bx + Block; ++x) {
            a += linear(exact.rgb[static_cast<size_t>((y * w + x) * 3 + c)]);
            b += linear(keyed.rgb[static_cast<size_t>((y * w + x) * 3 + c)]);
          }
        difference += std::fabs(a - b) / (Block * Block);
      }
  return difference / (blocks * 3);
}

TEST(MoviePath, FirstAndLastFramesAreTheStopsAndTheZoomGrowsByTheSameFactorEachFrame) {
  const struct Case {
    std::vector<std::string> stops;
    double seconds;
  } cases[] = {
      {{"centre=0,0 zoom=1 limit=15", Valley + std::string()}, 2.0},
      {{"centre=0,0 zoom=1 limit=100", "centre=0,1 zoom=1e50 limit=5000"}, 3.0},
      {{"centre=0,1 zoom=1e40 limit=100", "centre=0,0 zoom=1 limit=100"}, 1.0},  // out
      {{"centre=0,0 zoom=1 limit=15", "centre=-0.75,0.1 zoom=1e3 limit=100", "centre=0,1 zoom=1e30 limit=5000"},
       4.0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> stops = c.stops;
    for (std::string& s : stops)
      if (s.front() == '\'') s = s.substr(1, s.size() - 2);
    MovieSettings settings = settingsOf(stops, c.seconds, 30);
    settings.ease = false;
    const MoviePlan plan = planMovie(settings);
    ASSERT_EQ(plan.frames.size(), static_cast<size_t>(std::lround(c.seconds * 30))) << stops[0];
    EXPECT_EQ(lineOfView(plan.frames.front().view), lineOfView(settings.stops.front()));
    EXPECT_EQ(lineOfView(plan.frames.back().view), lineOfView(settings.stops.back()));
    // A constant zoom speed: the same factor from each frame to the next, throughout; where
    // a leg must zoom out to reach a place its view does not show (the last case's second),
    // throughout the legs before it.
    const bool distant = settings.stops.size() == 3;
    const size_t legs = distant ? 1 : settings.stops.size() - 1;
    double total = 0;
    for (size_t s = 0; s < legs; ++s)
      total += std::fabs(log2ZoomOf(settings.stops[s + 1]) - log2ZoomOf(settings.stops[s]));
    const double firstStep = std::fabs(log2ZoomOf(plan.frames[1].view) - log2ZoomOf(plan.frames[0].view));
    const double perFrame = distant ? firstStep : total / static_cast<double>(plan.frames.size() - 1);
    // The frames within those legs: each a step of perFrame doublings on from the start.
    const auto steady = static_cast<size_t>(total / perFrame + 1e-9);
    for (size_t f = 1; f < plan.frames.size() && f <= steady; ++f)
      EXPECT_NEAR(std::fabs(log2ZoomOf(plan.frames[f].view) - log2ZoomOf(plan.frames[f - 1].view)), perFrame, 1e-9)
          << stops.back() << " frame " << f;
  }
}

// The start and the end at rest: the speed rises evenly over the first tenth of the time and
// falls evenly over the last, the path's share at each frame rising throughout.
TEST(MoviePath, TheEaseStartsAndEndsAtRest) {
  EXPECT_EQ(eased(0.0), 0.0);
  EXPECT_EQ(eased(1.0), 1.0);
  EXPECT_NEAR(eased(0.5), 0.5, 1e-15);
  double before = 0.0, speedBefore = 0.0;
  for (int i = 1; i <= 1000; ++i) {
    const double t = i / 1000.0, at = eased(t), speed = (at - before) * 1000;
    EXPECT_GT(at, before) << t;
    // No jolt: the speed changes by little from one step to the next.
    EXPECT_NEAR(speed, speedBefore, 0.03) << t;
    before = at, speedBefore = speed;
  }
  EXPECT_LT(eased(0.01), 0.001);
  const MovieSettings settings = settingsOf({"centre=0,0 zoom=1 limit=15", "centre=0,1 zoom=1e12 limit=100"}, 4.0, 30);
  const MoviePlan plan = planMovie(settings);
  const double first = log2ZoomOf(plan.frames[1].view) - log2ZoomOf(plan.frames[0].view);
  const double middle = log2ZoomOf(plan.frames[61].view) - log2ZoomOf(plan.frames[60].view);
  EXPECT_LT(first * 20, middle);
}

// Between places neither of whose views shows the other's centre, the path zooms out until
// both are on the screen, pans and zooms in (van Wijk and Nuij's optimal path): the zoom
// falls and rises once, the frames move smoothly, and every frame shows the place ahead or
// the place behind.
TEST(MoviePath, BetweenDistantPlacesThePathZoomsOutPansAndZoomsIn) {
  const std::string from = "centre=-0.7453,0.1127 zoom=400 limit=600", to = "centre=0,1 zoom=1e12 limit=2000";
  const MovieSettings settings = settingsOf({from, to}, 4.0, 30);
  const MoviePlan plan = planMovie(settings);
  double lowest = INFINITY;
  size_t turn = 0;
  for (size_t f = 0; f < plan.frames.size(); ++f) {
    const double z = log2ZoomOf(plan.frames[f].view);
    if (z < lowest) lowest = z, turn = f;
  }
  EXPECT_LT(lowest, log2ZoomOf(settings.stops[0]) - 4) << "zooms out";
  EXPECT_GT(turn, 10u);
  for (size_t f = 1; f < plan.frames.size(); ++f) {
    const double step = log2ZoomOf(plan.frames[f].view) - log2ZoomOf(plan.frames[f - 1].view);
    EXPECT_EQ(step <= 0, f <= turn) << f;  // out, then in
    // Screen movement a frame: the new centre within a third of the screen of the last.
    const auto [px, py] = onScreen(plan.frames[f - 1].view, decimalOf(plan.frames[f].view, ViewValue::CentreX),
                                   decimalOf(plan.frames[f].view, ViewValue::CentreY));
    EXPECT_LT(std::hypot(px, py), 0.34) << f;
  }
  // The end's centre reaches the middle of the screen long before the end and stays there.
  const size_t late = plan.frames.size() * 3 / 4;
  const auto [x, y] = onScreen(plan.frames[late].view, "0", "1");
  EXPECT_LT(std::hypot(x, y), 1e-3) << lineOfView(plan.frames[late].view);
}

TEST(MoviePath, TheLastCentreMovesOnlyTowardsTheScreensCentreAtAnyDepth) {
  for (const char* end : {"centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300",
                          "centre=0,1 zoom=1e50 limit=5000", "centre=0.25,0.5 zoom=1e300 limit=100"}) {
    const MovieSettings settings = settingsOf({"centre=0.1,0.4 zoom=2 limit=50", end}, 5.0, 24);
    const MoviePlan plan = planMovie(settings);
    const std::string x = decimalOf(settings.stops[1], ViewValue::CentreX);
    const std::string y = decimalOf(settings.stops[1], ViewValue::CentreY);
    double before = INFINITY;
    for (const MovieFrame& frame : plan.frames) {
      const auto [px, py] = onScreen(frame.view, x, y);
      const double distance = std::hypot(px, py);
      // (Less than 1e-30 of a screen is the rounding of the path's arithmetic.)
      EXPECT_LE(distance, before * (1 + 1e-9) + 1e-30) << end << ": " << lineOfView(frame.view);
      EXPECT_LT(distance, 0.5) << "on the screen";
      before = distance;
    }
    EXPECT_LT(before, 1e-12) << "the last frame is centred on it";
  }
}

TEST(MoviePath, KeyframesAtEachDoublingServeAZoomAndAPanHasFramesOfItsOwn) {
  const struct Case {
    std::vector<std::string> stops;
    bool exact;
    size_t keyframes, frames;  // pieces of each kind
  } cases[] = {
      // 2^10 deep: a keyframe at each doubling, the first and the last.
      {{"centre=0,0 zoom=1 limit=50", "centre=0,1 zoom=1024 limit=50"}, false, 11, 0},
      {{"centre=0,0 zoom=1 limit=50", "centre=0,1 zoom=1024 limit=50"}, true, 0, 60},
      // The same zoom: nothing to zoom about.
      {{"centre=0,0 zoom=4 limit=50", "centre=0.2,0.1 zoom=4 limit=50"}, false, 0, 60},
  };
  for (const Case& c : cases) {
    const MoviePlan plan = planMovie(settingsOf(c.stops, 2.0, 30, c.exact));
    size_t keys = 0, own = 0;
    for (const MoviePiece& piece : plan.pieces) (piece.keyframe ? keys : own) += 1;
    EXPECT_EQ(keys, c.keyframes) << c.stops[1] << (c.exact ? " exact" : "");
    EXPECT_EQ(own, c.frames) << c.stops[1] << (c.exact ? " exact" : "");
  }
}

// Keyframes go where the zoom is slow enough for them to pay; where it passes a doubling
// in fewer frames than a keyframe costs, each frame is rendered, unless keyframes are asked.
TEST(MoviePath, KeyframesGoOnlyWhereTheZoomIsSlowEnoughForThemToPay) {
  const std::vector<std::string> stops = {"centre=0,0 zoom=1 limit=50", "centre=0,1 zoom=1e6 limit=50"};
  const struct Case {
    double seconds;
    bool ease, keyframes;
    size_t keyed, fast;  // frames of each kind
  } cases[] = {
      {2.4, false, false, 72, 0},    // 3.6 frames a doubling: all from keyframes
      {1.0, false, false, 0, 30},    // 1.5 a doubling: every frame its own
      {1.0, false, true, 30, 0},     // unless keyframes are asked for
      {1.6, true, false, 16, 32},    // eased: keyframes at the slow ends, frames of their own between
  };
  for (const Case& c : cases) {
    MovieSettings settings = settingsOf(stops, c.seconds, 30);
    settings.ease = c.ease, settings.keyframes = c.keyframes;
    const MoviePlan plan = planMovie(settings);
    SCOPED_TRACE(std::to_string(c.seconds) + (c.ease ? " eased" : "") + (c.keyframes ? " --keyframes" : ""));
    EXPECT_EQ(static_cast<size_t>(plan.keyedFrames), c.keyed);
    EXPECT_EQ(static_cast<size_t>(plan.fastFrames), c.fast);
    size_t keys = 0;
    for (const MoviePiece& piece : plan.pieces) keys += piece.keyframe ? 1 : 0;
    EXPECT_EQ(plan.pieces.size(), keys + plan.frames.size() - static_cast<size_t>(plan.keyedFrames));
  }
}

// Turned and stretched stops keep their turn and stretch along the path; --rotate-by adds
// its turn as the path goes, eased alike. Each keyframe serves its frames point for point:
// a frame's corner pixels are, on the keyframe's pixels, where the keyframe shows their
// points, whatever the two turns.
TEST(MoviePath, TurnedFramesAreServedByKeyframesPointForPoint) {
  const struct Case {
    std::vector<std::string> stops;
    const char* rotateBy;
    const char* lastTurn;  // the last frame's
  } cases[] = {
      {{"centre=0,0 zoom=1 limit=50 rotate=90", "centre=0,1 zoom=1024 limit=50 rotate=90"}, "", "90"},
      {{"centre=0,0 zoom=1 limit=50 rotate=30 stretch=2,45", "centre=0,1 zoom=1024 limit=50 rotate=30 stretch=2,45"},
       "",
       "30"},
      {{"centre=0,0 zoom=1 limit=50", "centre=-0.75,0.1 zoom=1e6 limit=50"}, "90", "90"},
      {{"centre=0,0 zoom=1 limit=50 rotate=10", "centre=0,1 zoom=1024 limit=50 rotate=10"}, "-720.5", "-710.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stops.back() + " --rotate-by " + c.rotateBy);
    MovieSettings settings = settingsOf(c.stops, 2.0, 30);
    settings.rotateBy = c.rotateBy;
    settings.keyframes = true;  // a turning movie's keyframes pay only at slower zooms
    ASSERT_EQ(pathFault(settings), "");
    const MoviePlan plan = planMovie(settings);
    EXPECT_EQ(plan.frames.front().view.rotationDecimal, settings.stops.front().rotationDecimal);
    EXPECT_EQ(plan.frames.back().view.rotationDecimal, c.lastTurn);
    size_t keyed = 0;
    const double sign = *c.rotateBy == '-' ? -1.0 : 1.0;
    double turnBefore = -INFINITY;
    for (const MovieFrame& frame : plan.frames) {
      EXPECT_EQ(frame.view.stretchDecimal, settings.stops[0].stretchDecimal);
      // The turn moves one way, as the path does.
      const double turn = sign * (frame.view.rotationDecimal.empty() ? 0.0 : *nearestDouble(frame.view.rotationDecimal));
      EXPECT_GE(turn, turnBefore) << lineOfView(frame.view);
      turnBefore = turn;
      for (const FrameSource& source : frame.sources) {
        const MoviePiece& piece = plan.pieces[static_cast<size_t>(source.piece)];
        if (!piece.keyframe) continue;
        ++keyed;
        for (const double r : {0.0, settings.height - 1.0})
          for (const double k : {0.0, settings.width - 1.0}) {
            Big fx, fy, kx, ky, step;
            pointAt(frame.view, r, k, 4000, fx.v, fy.v);
            pointAt(piece.view, source.row0 + r * source.scale + k * source.rowAcross,
                    source.column0 + r * source.columnDown + k * source.columnScale, 4000, kx.v, ky.v);
            stepOf(piece.view, step.v);
            mpfr_sub(fx.v, fx.v, kx.v, MPFR_RNDN), mpfr_sub(fy.v, fy.v, ky.v, MPFR_RNDN);
            mpfr_hypot(fx.v, fx.v, fy.v, MPFR_RNDN);
            mpfr_div(fx.v, fx.v, step.v, MPFR_RNDN);
            EXPECT_LT(mpfr_get_d(fx.v, MPFR_RNDN), 1e-6) << piece.name << " for " << lineOfView(frame.view);
          }
      }
    }
    // Keyframes serve nearly every frame.
    EXPECT_GT(keyed, plan.frames.size()) << plan.pieces.size() << " pieces";
  }
  // A movie keeps one turn and one stretch along its path: views of one value alike in
  // their decimals make one, others none.
  const struct Pair {
    std::string a, b;
    const char* says;  // "" for none
  } pairs[] = {
      {"rotate=90", "rotate=90.00", ""},
      {"rotate=90", "", "turned differently (rotate 90 and 0)"},
      {"rotate=90", "rotate=-270", "turned differently"},
      {"stretch=2,0", "", "stretched differently"},
      {"stretch=2,0", "stretch=2,0.5", "stretched differently"},
      {"stretch=2,45 rotate=1", "stretch=2.0,45 rotate=1e0", ""},
  };
  for (const Pair& p : pairs) {
    const std::string fault = pathFault(settingsOf({"centre=0,0 zoom=1 " + p.a, "centre=0,1 zoom=4 " + p.b}, 1.0, 10));
    EXPECT_NE(fault.find(p.says), std::string::npos) << p.a << " / " << p.b << ": " << fault;
    EXPECT_EQ(fault.empty(), *p.says == 0) << p.a << " / " << p.b << ": " << fault;
  }
}

TEST(MoviePath, ADeepZoomsPiecesShareTheReferenceOfItsDeeperEnd) {
  const struct Case {
    const char* what;
    std::vector<std::string> stops;
    bool exact;
    const char* x;  // the point the deep pieces share, "" for none
    const char* y;
    size_t references;  // of that point, each at most twice the bits of a piece that shares it
  } cases[] = {
      {"into c = i", {"centre=0,0 zoom=1 limit=500", "centre=0,1 zoom=1e30 limit=500"}, true, "0", "1", 1},
      {"into c = i, keyframes",
       {"centre=0,0 zoom=1 limit=500", "centre=0,1 zoom=1e30 limit=500"},
       false,
       "0",
       "1",
       1},
      {"out of c = i", {"centre=0,1 zoom=1e30 limit=500", "centre=0,0 zoom=1 limit=500"}, true, "0", "1", 1},
      {"into c = i at 1e100", {"centre=0,0 zoom=1 limit=500", "centre=0,1 zoom=1e100 limit=500"}, true, "0", "1", 2},
      // A pan has no deeper end: each frame keeps its own centre.
      {"a pan at depth",
       {"centre=0,1 zoom=1e30 limit=500", "centre=1e-29,1 zoom=1e30 limit=500"},
       true,
       "",
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MoviePlan plan = planMovie(settingsOf(c.stops, 1.0, 24, c.exact));
    int32_t shared = 0;
    EXPECT_EQ(plan.references.size(), c.references);
    for (const MoviePiece& piece : plan.pieces) {
      const RenderView& v = piece.view;
      if (v.referenceXDecimal.empty()) continue;
      ++shared;
      EXPECT_EQ(v.referenceXDecimal, c.x);
      EXPECT_EQ(v.referenceYDecimal, c.y);
      // Its reference's bits: enough for it, and not so many that its view file is refused.
      ASSERT_GE(piece.reference, 0) << piece.name;
      EXPECT_EQ(v.referencePrecision, plan.references[static_cast<size_t>(piece.reference)].referencePrecision);
      EXPECT_GE(v.referencePrecision, depthBits(v)) << piece.name;
      EXPECT_LE(v.referencePrecision, mostReferenceBits(v)) << piece.name;
    }
    EXPECT_EQ(shared > 5, *c.x != 0) << shared << " pieces share a reference";
    // The deepest stop's own frame names none: it is the renderer's picture of that view.
    if (c.exact && *c.x != 0) {
      const bool outwards = c.stops[0].find("1e30") != std::string::npos;
      const MovieFrame& deepest = outwards ? plan.frames.front() : plan.frames.back();
      EXPECT_TRUE(deepest.view.referenceXDecimal.empty());
    }
  }
}

// The time left weighs each piece by its cost, learns what a unit of cost takes from the
// pieces just finished, and goes on into the encoding without starting again.
TEST(MovieEstimate, EachPieceWeighsItsCostAndTheEncodingFollowsInOneReckoning) {
  TimeLeft left({1e6, 1e6, 4e6, 4e6}, 100, 1000, 1);
  const double encoding = left.whileEncoding(0, 0.0);
  EXPECT_GT(encoding, 0.0);
  // Nothing finished: the piece's own pace so far stands for all.
  EXPECT_NEAR(left.whileMaking(0, 0.5, 0.5), 0.5 + 9.0 + encoding, 1e-9);
  left.pieceDone(0, 1.0);
  left.pieceDone(1, 1.0);
  struct Case {
    size_t piece;
    double share, seconds, wanted;
  } cases[] = {
      {2, 0.0, 0.0, 8.0},  // two pieces of four times the cost: 8 s, not 2 as pieces counted say
      {2, 0.5, 2.0, 6.0},  // on time
      {2, 0.5, 4.0, 6.0},  // twice as slow as its cost says: half of it counts already
      {3, 1.0, 4.0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(left.whileMaking(c.piece, c.share, c.seconds), c.wanted + encoding, 1e-9) << c.piece << " " << c.share;
  EXPECT_NEAR(left.whileEncoding(10, 5.0), 45.0, 1e-9);
}

TEST(MovieCommand, ExactFramesAreTheRenderersPicturesAndKeyframedOnesStayClose) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  writeBytes(dir + "/end.toml", {});
  {
    const std::string text = "centre = [\"-0.743643887037151\", \"0.131825904205330\"]\nzoom = \"20000\"\nlimit = 300\n";
    writeBytes(dir + "/end.toml", std::vector<uint8_t>(text.begin(), text.end()));
  }
  const std::string common = " --to end.toml --seconds 1 --fps 24 --size 96x54 --limit 300 -q";
  RunResult r = runCommand(Movie + common + " --exact -o exact/", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Movie + common + " --keyframes -o keyed/", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Render + " --size 96x54 --limit 300 -q -o start.png && " + Render +
                     " end.toml --size 96x54 -q -o end.png",
                 dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pictureAt(dir + "/exact/000000.png").rgb, pictureAt(dir + "/start.png").rgb);
  EXPECT_EQ(pictureAt(dir + "/exact/000023.png").rgb, pictureAt(dir + "/end.png").rgb);
  // Each frame carries its view: the renderer draws the same picture from it.
  r = runCommand(Render + " exact/000011.png -q -o again.png", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pictureAt(dir + "/again.png").rgb, pictureAt(dir + "/exact/000011.png").rgb);
  // A keyframed frame is the exact one, softened (softDifference). Measured here: 0.021 on
  // average over the frames, at most 0.039; keyframes misplaced by one of their pixels give
  // 0.030 and 0.052, by two 0.046 and 0.072.
  double sum = 0;
  for (int f = 0; f < 24; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06d.png", f);
    const double difference = softDifference(pictureAt(dir + "/exact" + name), pictureAt(dir + "/keyed" + name));
    EXPECT_LT(difference, 0.045) << "frame " << f;
    sum += difference;
  }
  EXPECT_LT(sum / 24, 0.025);
  EXPECT_FALSE(exists(dir + "/exact.work")) << "the default work folder goes when the movie is made";
}

// Turned and stretched movies: every --exact frame is the renderer's still of the view it
// carries, byte for byte, the last the end's view with the whole turn; keyframed frames
// stay close to them, keyframes turned otherwise than their frames too.
TEST(MovieCommand, TurnedFramesAreTheStillsOfTheirViews) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  {
    const std::string text = "centre = [\"-0.743643887037151\", \"0.131825904205330\"]\nzoom = \"20000\"\nlimit = 300\n"
                             "rotate = \"90\"\n";
    writeBytes(dir + "/turned.toml", std::vector<uint8_t>(text.begin(), text.end()));
  }
  const struct Case {
    std::string args;
    const char* lastView;  // the --plan line of the last frame
  } cases[] = {
      {"--to turned.toml", "centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300 rotate=90"},
      {"--to " + std::string(Valley) + " --rotate 30 --stretch 1.5,60",
       "centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300 rotate=30 stretch=1.5,60"},
      {"--to " + std::string(Valley) + " --rotate-by 120",
       "centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300 rotate=120"},
      {"--from 'centre=0,0 zoom=1 limit=300 rotate=45' --to 'centre=0,1 zoom=1e20 limit=300 rotate=45' --rotate-by -45",
       "centre=0,1 zoom=1e20 limit=300 rotate=0"},
  };
  const std::string common = " --seconds 1 --fps 12 --size 48x30 -q";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult r = runCommand(Movie + " " + c.args + common + " --plan", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\n11 " + std::string(c.lastView) + "\n"), std::string::npos) << r.out;
    r = runCommand(Movie + " " + c.args + common + " --exact -o exact/ && " + Movie + " " + c.args + common +
                       " -o keyed/",
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    double sum = 0;
    for (int f = 0; f < 12; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "/%06d.png", f);
      const MoviePicture exact = pictureAt(dir + "/exact" + name);
      if (f % 5 == 1 || f == 11) {
        r = runCommand(Render + " exact" + name + " -q -o still.png", dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(pictureAt(dir + "/still.png").rgb, exact.rgb) << "frame " << f;
      }
      sum += softDifference(exact, pictureAt(dir + "/keyed" + name));
    }
    // Measured: 0.006 to 0.023 on average; keyframes read with their turn mirrored, 0.044.
    EXPECT_LT(sum / 12, 0.032);
    fs::remove_all(dir + "/exact"), fs::remove_all(dir + "/keyed"), fs::remove(dir + "/still.png");
  }
}

TEST(MovieCommand, DeepFramesShareTheEndsReferenceAndEachIsTheStillOfItsView) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  {
    const std::string text = "centre = [\"0\", \"1\"]\nzoom = \"1e30\"\nlimit = 1000\n";
    writeBytes(dir + "/end.toml", std::vector<uint8_t>(text.begin(), text.end()));
  }
  RunResult r =
      runCommand(Movie + " --to end.toml --seconds 1 --fps 24 --size 96x54 --exact -q -o exact/", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Render + " end.toml --size 96x54 -q -o end.png", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pictureAt(dir + "/exact/000023.png").rgb, pictureAt(dir + "/end.png").rgb);
  // Frame 15, at a zoom of 4e19, is deep: drawn from the orbit of c = i at the last frame's
  // bits, as its view says, and the renderer makes that very picture of it.
  const MoviePicture frame = pictureAt(dir + "/exact/000015.png");
  std::string view;
  for (const auto& [key, text] : frame.text)
    if (key == "Kelp Orbit view") view = text;
  EXPECT_NE(view.find("reference = { point = [\"0\", \"1\"], bits = \"171\" }"), std::string::npos) << view;
  r = runCommand(Render + " exact/000015.png -o again.png", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("perturbation, 171-bit reference at the view's reference point"), std::string::npos)
      << r.out;
  EXPECT_EQ(pictureAt(dir + "/again.png").rgb, frame.rgb);
  // Another size is another picture, drawn from its own centre.
  r = runCommand(Render + " exact/000015.png --size 48x27 -o small.png", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("reference point"), std::string::npos) << r.out;
}

TEST(MovieCommand, TheRenderersColourOptionsColourEveryFrameAsTheyColourItsPictures) {
  const ScratchDir scratch;
  const std::string colours = " --colouring smooth --palette ember --palette-scale 24 --samples 2";
  RunResult r = runCommand(Movie + " --to " + Valley + colours +
                               " --exact --seconds 0.5 --fps 8 --size 64x36 --limit 300 -q -o frames/",
                           scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Render + " --centre -0.743643887037151,0.131825904205330 "
                     "--zoom 20000 --limit 300 --size 64x36" + colours + " -q -o end.png",
                 scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pictureAt(scratch / "frames/000003.png").rgb, pictureAt(scratch / "end.png").rgb);
  // A frame carries its colours as the renderer's pictures do: drawn again from the frame
  // alone, it is the frame.
  for (const char* frame : {"frames/000000.png", "frames/000002.png"}) {
    SCOPED_TRACE(frame);
    r = runCommand(Render + " " + frame + " -q -o again.png", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pictureAt(scratch / "again.png").rgb, pictureAt(scratch / frame).rgb);
  }
}

// 16 bits a component from the pieces to the frames: an exact frame is the renderer's 16-bit
// still of its view, draws again alike from its own chunks, and FFV1 keeps every bit.
TEST(MovieCommand, SixteenBitFramesAreTheRenderersSixteenBitStills) {
  const ScratchDir scratch;
  const std::string colours = " --colouring smooth --palette ember --palette-scale 24 --depth 16";
  const std::string line = Movie + " --to " + Valley + colours + " --seconds 0.5 --fps 8 --size 48x27 --limit 300 -q";
  RunResult r = runCommand(line + " --exact -o frames/ && " + line + " --exact -o movie.mkv && " + line +
                               " --keyframes -o keyed/",
                           scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Render + " --centre -0.743643887037151,0.131825904205330 --zoom 20000 --limit 300 --size 48x27" +
                     colours + " -q -o end.png",
                 scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const MoviePicture end = pictureAt(scratch / "end.png");
  EXPECT_EQ(end.depth, 16);
  EXPECT_EQ(pictureAt(scratch / "frames/000003.png").rgb, end.rgb);
  std::vector<uint8_t> all;
  for (int f = 0; f < 4; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "frames/%06d.png", f);
    SCOPED_TRACE(name);
    const MoviePicture frame = pictureAt(scratch / name);
    ASSERT_EQ(frame.depth, 16);
    ASSERT_EQ(frame.rgb.size(), size_t{48} * 27 * 6);
    all.insert(all.end(), frame.rgb.begin(), frame.rgb.end());
    r = runCommand(Render + " " + name + " -q -o again.png", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pictureAt(scratch / "again.png").rgb, frame.rgb) << "drawn again from its chunks";
    const MoviePicture keyed = pictureAt(scratch / ("keyed/" + std::string(name).substr(7)));
    EXPECT_EQ(keyed.depth, 16);
    // Resampled at 16 bits: smooth steps below one 8-bit code survive.
    std::set<uint16_t> fine;
    for (size_t i = 0; i + 1 < keyed.rgb.size(); i += 2)
      if (keyed.rgb[i + 1] != 0 && keyed.rgb[i + 1] != 0xFF) fine.insert(static_cast<uint16_t>(keyed.rgb[i] << 8 | keyed.rgb[i + 1]));
    EXPECT_GT(fine.size(), 100u);
  }
  const std::string raw = scratch / "decoded.rgb48";
  r = runCommand("ffmpeg -v error -y -i movie.mkv -f rawvideo -pix_fmt rgb48be " + shellQuoted(raw), scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(readBytes(raw) == all) << "FFV1 keeps every 16-bit frame";
}

// Without --palette-scale, a smooth movie's scale is fitted along its path: the same at any
// thread count, changing smoothly from frame to frame, each frame carrying its own so that
// it draws again alike.
TEST(MovieCommand, AFittedScaleFollowsThePathSmoothlyAtAnyThreadCount) {
  const ScratchDir scratch;
  const std::string line = Movie + " --to 'centre=-0.743643887037151,0.131825904205330 zoom=1e12 limit=3000'"
                                   " --colouring smooth --palette ember --exact --seconds 2 --fps 12 --size 48x27 -q";
  for (const char* threads : {"1", "7"}) {
    const RunResult r = runCommand(line + " --threads " + threads + " -o t" + threads + "/", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  double before = 0.0;
  for (int f = 0; f < 24; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.png", f);
    SCOPED_TRACE(name);
    const MoviePicture one = pictureAt(scratch / ("t1/" + std::string(name)));
    EXPECT_EQ(one.rgb, pictureAt(scratch / ("t7/" + std::string(name))).rgb) << "1 and 7 threads differ";
    std::string colouring;
    for (const auto& [key, text] : one.text)
      if (key == "Kelp Orbit colouring") colouring = text;
    const size_t at = colouring.find("--palette-scale log:");
    ASSERT_NE(at, std::string::npos) << colouring;
    const double pass = std::log2(1.0 + std::atof(colouring.c_str() + at + 20));
    if (f > 0) {
      EXPECT_NEAR(pass / before, 1.0, 0.25) << "the scale jumps";
    }
    before = pass;
  }
  const RunResult r = runCommand(Render + " t1/000007.png -q -o again.png", scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pictureAt(scratch / "again.png").rgb, pictureAt(scratch / "t1/000007.png").rgb);
}

// From the start-up view by the seahorse valley at 400 to c = i at 1e12: each leg goes by
// a way that keeps its places on the screen, so no frame is one flat colour.
TEST(MovieCommand, BetweenDistantPlacesEveryFrameShowsStructure) {
  const ScratchDir scratch;
  const RunResult r = runCommand(Movie +
                                     " --via 'centre=-0.7453,0.1127 zoom=400 limit=600'"
                                     " --to 'centre=0,1 zoom=1e12 limit=2000' --seconds 3 --fps 10"
                                     " --size 64x36 -q -o frames/",
                                 scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (int f = 0; f < 30; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "frames/%06d.png", f);
    const MoviePicture frame = pictureAt(scratch / name);
    ASSERT_EQ(frame.rgb.size(), size_t{64} * 36 * 3) << name;
    bool varies = false;
    for (size_t i = 3; i < frame.rgb.size() && !varies; i += 3)
      varies = !std::equal(frame.rgb.begin(), frame.rgb.begin() + 3, frame.rgb.begin() + static_cast<long>(i));
    EXPECT_TRUE(varies) << name << " is one flat colour";
  }
}

TEST(MovieCommand, FfprobeReportsTheCodecSizeFramesAndRate) {
  const ScratchDir scratch;
  const struct Case {
    const char* name;
    const char* codec;
    const char* pixels;
  } cases[] = {{"a.mp4", "h264", "yuv420p"}, {"a.webm", "vp9", "yuv420p"}, {"a.mkv", "ffv1", "bgr0"}};
  for (const Case& c : cases) {
    const RunResult r = runCommand(Movie + " --to " + Valley + " --seconds 1.5 --fps 12 --size 80x46 -q -o " +
                                       c.name + " --preset ultrafast",
                                   scratch.path());
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    const RunResult probe = runCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames -of default=noprint_wrappers=1 " +
            std::string(c.name),
        scratch.path());
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_NE(probe.out.find(std::string("codec_name=") + c.codec + "\n"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find(std::string("pix_fmt=") + c.pixels + "\n"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("width=80\nheight=46\n"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("r_frame_rate=12/1\n"), std::string::npos) << probe.out;
    EXPECT_NE(probe.out.find("nb_read_frames=18\n"), std::string::npos) << probe.out;
  }
}

TEST(MovieCommand, SharesAssembleIntoTheOneRunMovieFrameForFrame) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string movie = " --to " + std::string(Valley) + " --seconds 1 --fps 20 --size 64x36 --keyframes -q";
  RunResult r = runCommand(Movie + movie + " -o one.mkv", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Movie + movie + " --work w --shard 2/3", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // An incomplete folder: the pieces missing are named, no movie made.
  r = runCommand(Movie + " --encode w -o many.mkv", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("key-000000.png"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("key-000002.png"), std::string::npos) << r.err;
  EXPECT_FALSE(exists(dir + "/many.mkv"));
  r = runCommand(Movie + movie + " --work w --shard 0/3 && " + Movie + movie + " --work w --shard 1/3", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runCommand(Movie + " --encode w -o many.mkv -q", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> one = decoded(dir + "/one.mkv", dir), many = decoded(dir + "/many.mkv", dir);
  EXPECT_EQ(one.size(), static_cast<size_t>(20 * 64 * 36 * 3));
  EXPECT_TRUE(one == many) << "the assembled movie differs from the one-run movie";
}

// Stopped by a signal, the movie says where its pieces are and how to go on, and ends by
// that signal as before.
TEST(MovieCommand, AStoppedMovieSaysHowToGoOn) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string movie = Movie + " --to 'centre=-0.743643887037151,0.131825904205330 zoom=100000 limit=3000'"
                                    " --exact --seconds 4 --fps 30 --size 160x90 --threads 1 --work w -q -o m.mkv";
  runCommand("(" + movie + " 2>err & echo $! > pid; wait $!; echo $? > status) >/dev/null 2>&1 &", dir);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(exists(dir + "/w") && namesIn(dir + "/w").size() >= 4) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const pid_t pid = static_cast<pid_t>(std::atol(readText(dir + "/pid").c_str()));
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  while (!exists(dir + "/status") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(readText(dir + "/status"), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(readText(dir + "/err"),
            "\nkelp-orbit-movie: stopped; the finished pieces are kept in w: the same command again goes on "
            "from them\n");
  EXPECT_FALSE(exists(dir + "/m.mkv"));
}

TEST(MovieCommand, AKilledMovieResumesWithoutComputingAFinishedPieceAgain) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  // Frames of a few milliseconds each on one thread, enough of them to be stopped halfway.
  const std::string movie = Movie + " --to 'centre=-0.743643887037151,0.131825904205330 zoom=100000 limit=3000'"
                                    " --exact --seconds 4 --fps 30 --size 160x90 --threads 1 --work w -o m.mkv";
  const std::string pidFile = dir + "/pid";
  runCommand("(" + movie + " -q & echo $! > pid; wait) >/dev/null 2>&1 &", dir);
  // Wait for a few pieces, then kill it as a machine that goes away would.
  std::vector<std::string> finished;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    finished.clear();
    if (exists(dir + "/w"))
      for (const std::string& name : namesIn(dir + "/w"))
        if (name.rfind("frame-", 0) == 0) finished.push_back(name);
    if (finished.size() >= 10 || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const pid_t pid = static_cast<pid_t>(std::atol(readText(pidFile).c_str()));
  ASSERT_GT(pid, 0);
  kill(pid, SIGKILL);
  for (int i = 0; i < 1000 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  finished.clear();
  std::map<std::string, std::pair<ino_t, timespec>> before;
  for (const std::string& name : namesIn(dir + "/w")) {
    struct stat info;
    ASSERT_EQ(stat((dir + "/w/" + name).c_str(), &info), 0);
    if (name.rfind("frame-", 0) == 0) before[name] = {info.st_ino, info.st_mtim};
  }
  ASSERT_GE(before.size(), 10u);
  ASSERT_LT(before.size(), 120u) << "the run ended before it was killed";
  EXPECT_FALSE(exists(dir + "/m.mkv"));
  const RunResult r = runCommand(movie, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(", " + std::to_string(120 - before.size()) + " made;"), std::string::npos) << r.out;
  for (const auto& [name, was] : before) {
    struct stat info;
    ASSERT_EQ(stat((dir + "/w/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, was.first) << name << " was made again";
    EXPECT_EQ(info.st_mtim.tv_nsec, was.second.tv_nsec) << name << " was made again";
  }
  // And nothing left to make: a third run makes none.
  const RunResult again = runCommand(movie, dir);
  EXPECT_NE(again.out.find(", 0 made;"), std::string::npos) << again.out;
}

TEST(MovieCommand, TheWidestAndTallestFramesComeFromKeyframesTwiceTheirSizeThatRedrawAsStills) {
  // Keyframes of 65534 pixels across, the most a still has: written, read back, resampled,
  // and each drawn again by the renderer from its view, as every piece can be.
  for (const char* size : {"32765x3", "3x32765"}) {
    SCOPED_TRACE(size);
    const ScratchDir scratch;
    RunResult r = runCommand(Movie + " --to " + Valley + " --seconds 0.1 --size " + size + " --keyframes --work w -q -o m.mkv",
                             scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const RunResult probe = runCommand(
        "ffprobe -v error -count_frames -show_entries stream=width,height,nb_read_frames -of csv=p=0 m.mkv",
        scratch.path());
    std::string expected = size;
    expected.replace(expected.find('x'), 1, ",");
    EXPECT_EQ(probe.out, expected + ",3\n");
    r = runCommand(Render + " w/key-000000.png -q -o still.png", scratch.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const MoviePicture still = pictureAt(scratch / "still.png"), key = pictureAt(scratch / "w/key-000000.png");
    EXPECT_EQ(std::max(key.width, key.height), 65534);
    EXPECT_TRUE(still.rgb == key.rgb);
  }
}

// A movie being encoded has no name until it is complete: a signal that ends the run, or a
// kill -9, leaves nothing beside the work folder.
TEST(MovieCommand, AnInterruptedEncodingLeavesNoFile) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  RunResult r = runCommand(
      Movie + " --to " + Valley + " --seconds 10 --fps 30 --size 320x180 --work w --shard 0/1 -q", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> pieces = namesIn(dir + "/w");
  for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    // x264's slowest preset on one thread: 300 frames take many seconds.
    const std::string out = dir + "/OUT.mp4", work = dir + "/w";
    const char* argv[] = {KELP_MOVIE_EXE, "--encode", work.c_str(), "--preset", "veryslow", "--threads", "1",
                          "-q",           "-o",       out.c_str(),  nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KELP_MOVIE_EXE, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Once the movie is being written, a few frames into it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!writingIn(pid, dir) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(writingIn(pid, dir));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"w"});
    EXPECT_EQ(namesIn(dir + "/w"), pieces);
  }
}

// A view line carries a view's formula, turn and stretch, and a recipe its movie's turn:
// each read back as it was written.
TEST(MovieView, ALineAndARecipeCarryTheFormulaTurnAndStretch) {
  for (const char* line : {"centre=0,1 zoom=4 limit=20",
                           "centre=-1.76,-0.028 zoom=20 limit=50 formula=burning-ship rotate=90",
                           "centre=0,0 zoom=1 limit=15 julia=-0.75,-0.35 formula=multibrot:4 stretch=2,30",
                           "centre=0,0 zoom=1e30 limit=15 rotate=-0.5 stretch=0.25,-90"}) {
    const RenderView view = viewOf(line);
    EXPECT_EQ(lineOfView(view), line);
    MovieSettings settings = settingsOf({line, line}, 1.0, 10);
    settings.rotateBy = "-12.5";
    std::string reason;
    const auto again = settingsOfRecipe(recipeText(settings), reason);
    ASSERT_TRUE(again.has_value()) << reason;
    EXPECT_EQ(again->rotateBy, "-12.5");
    EXPECT_EQ(again->stops[1], view);
  }
}

// The options both programs take are read alike: what the renderer takes the movie maker
// takes, and what one refuses the other refuses.
TEST(MovieCommand, TheRenderersValuesMeanTheSameToTheMovieMaker) {
  const struct Case {
    const char* args;
    bool taken;
  } cases[] = {
      {"--size 32", true},
      {"--size 32x18", true},
      {"--size 32x", false},
      {"--size 0", false},
      {"--colouring smooth --samples 3", true},
      {"--colouring smooth --samples 17", false},
      {"--colouring smooth --palette-scale log:3", true},
      {"--colouring smooth --palette-scale 0", false},
      {"--colouring smooth --interior white", true},
      {"--colouring smooth --interior grey", false},
      {"--palette ember", false},
      {"--colouring smooth --palette NOPE.map", false},
      {"--rotate 30 --stretch 2,10", true},
      {"--stretch 100,0", false},
  };
  for (const Case& c : cases) {
    const bool sized = std::string_view(c.args).starts_with("--size");
    const RunResult render = runCommandInScratch(Render + (sized ? " " : " --size 16 ") + c.args + " -q -o a.png");
    const RunResult movie = runCommandInScratch(Movie + " --to " + Valley + " --seconds 0.1 --fps 10 --plan " + c.args);
    EXPECT_EQ(render.exitCode == 0, c.taken) << c.args << ": " << render.err;
    EXPECT_EQ(movie.exitCode == 0, c.taken) << c.args << ": " << movie.err;
    // The same words for the same fault, each program naming itself (a frame is at most half
    // as wide as a still).
    if (!c.taken && !sized) {
      EXPECT_EQ(movie.err.substr(movie.err.find(':')), render.err.substr(render.err.find(':'))) << c.args;
    }
  }
}

TEST(MovieCommand, PlanPrintsEveryFramesViewAndRendersNothing) {
  const RunResult r = runCommandInScratch(Movie + " --to " + Valley + " --seconds 2 --fps 5 --plan");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines;
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 10u);
  for (size_t f = 0; f < lines.size(); ++f) {
    const std::string prefix = std::to_string(f) + " ";
    ASSERT_EQ(lines[f].rfind(prefix, 0), 0u) << lines[f];
    std::string reason;
    EXPECT_TRUE(viewOfLine(lines[f].substr(prefix.size()), reason)) << lines[f] << ": " << reason;
  }
  EXPECT_EQ(lines.back(), "9 centre=-0.743643887037151,0.131825904205330 zoom=20000 limit=300");
  EXPECT_EQ(namesIn(r.dir), std::vector<std::string>{});
}

// Copies a folder's files (not its own folders) into a new one.
void copyFolder(const std::string& from, const std::string& to) {
  fs::create_directory(to);
  for (const std::string& name : namesIn(from)) fs::copy_file(from + "/" + name, to + "/" + name);
}

// Two movies started at once on one work folder: one is made, as it is alone, and the other
// refused, whichever starts first.
TEST(MovieWork, TwoMoviesStartedAtOnceOnOneFolderMakeOneAndRefuseTheOther) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string common = " --exact --seconds 1 --fps 20 --size 96x54 --threads 2 -q";
  const std::string a = Movie + " --to " + Valley + common, b = Movie + " --to 'centre=-0.1,0.9 zoom=3000 limit=300'" + common;
  RunResult r = runCommand(a + " -o alone-a.mkv && " + b + " -o alone-b.mkv", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> aloneA = decoded(dir + "/alone-a.mkv", dir), aloneB = decoded(dir + "/alone-b.mkv", dir);
  ASSERT_NE(aloneA, aloneB);
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Both wait for the word go, then start within a few milliseconds of each other.
    const std::string wait = "while [ ! -e go ]; do sleep 0.002; done; timeout 120 ";
    r = runCommand("rm -rf w go a.mkv b.mkv; (" + wait + a + " --work w -o a.mkv 2>a.err; echo $? >a.rc) & (" + wait + b +
                       " --work w -o b.mkv 2>b.err; echo $? >b.rc) & sleep 0.05; touch go; wait",
                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string rcA = readText(dir + "/a.rc"), rcB = readText(dir + "/b.rc");
    ASSERT_TRUE((rcA == "0\n" && rcB == "1\n") || (rcA == "1\n" && rcB == "0\n")) << rcA << rcB;
    const bool aMade = rcA == "0\n";
    const std::string refused = readText(dir + (aMade ? "/b.err" : "/a.err"));
    EXPECT_TRUE(refused.find("w holds the pieces of another movie") != std::string::npos ||
                refused.find("w is in use by another kelp-orbit-movie") != std::string::npos)
        << refused;
    EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 1) << refused;
    EXPECT_FALSE(exists(dir + (aMade ? "/b.mkv" : "/a.mkv")));
    EXPECT_TRUE(decoded(dir + (aMade ? "/a.mkv" : "/b.mkv"), dir) == (aMade ? aloneA : aloneB))
        << "the movie made holds frames of the other";
  }
}

// A run holds its work folder: a whole movie alone, shares of one side by side.
TEST(MovieWork, AFolderInUseIsRefusedToWhatWouldClashWithItsRun) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string movie = Movie + " --to " + Valley + " --seconds 0.5 --fps 8 --size 32x18 -q --work w";
  RunResult r = runCommand(movie + " --shard 0/2", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const struct Case {
    int held;  // as a whole movie holds the folder (LOCK_EX) or a share (LOCK_SH)
    const char* args;
    bool refused;
  } cases[] = {
      {LOCK_EX, " -o m.mkv", true},
      {LOCK_EX, " --shard 1/2", true},
      {LOCK_EX, " --encode w -o m.mkv", true},
      {LOCK_SH, " -o m.mkv", true},
      {LOCK_SH, " --shard 1/2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const int fd = open((dir + "/w/movie.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, c.held), 0);
    const std::string line = std::string(c.args).find("--encode") != std::string::npos
                                 ? Movie + " -q" + c.args
                                 : movie + c.args;
    r = runCommand(line, dir);
    close(fd);
    if (c.refused) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, "kelp-orbit-movie: w is in use by another kelp-orbit-movie (" +
                           std::string(std::string(c.args).find("-o m.mkv") != std::string::npos &&
                                               std::string(c.args).find("--encode") == std::string::npos
                                           ? "a movie or a share of one is being made there"
                                           : "a whole movie is being made there") +
                           "); wait for it to end, or choose another --work\n");
      EXPECT_FALSE(exists(dir + "/m.mkv"));
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
  }
}

// What may stand in a work folder under a piece's name: the encoding refuses all but the
// piece, at once, and a run of the movie makes again what is not it.
TEST(MovieWork, APieceThatIsNotThePieceIsRefusedByTheEncodingAndMadeAgainByARun) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string size = " --seconds 0.5 --fps 8 --size 64x36 --keyframes -q";
  const std::string movie = Movie + " --to " + Valley + size;
  RunResult r = runCommand(movie + " --work w --shard 0/1 && " + movie + " -o alone.mkv && " + Movie +
                               " --to 'centre=-0.1,0.9 zoom=20000 limit=300'" + size + " --work other --shard 0/1 && " +
                               movie + " --colouring smooth --work smooth --shard 0/1",
                           dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> alone = decoded(dir + "/alone.mkv", dir);
  const std::vector<uint8_t> piece = readBytes(dir + "/w/key-000003.png");
  const struct Case {
    const char* what;
    std::function<void(const std::string& w)> spoil;
    const char* encodeSays;
    const char* runSays;  // how the run's one line begins; "" when it makes the piece again
  } cases[] = {
      {"a piece cut short",
       [&](const std::string& w) {
         writeBytes(w + "/key-000003.png", std::vector<uint8_t>(piece.begin(), piece.begin() + piece.size() / 2));
       },
       "w2/key-000003.png: cut short: it does not end as a PNG picture does; a run of the movie (or of its share) "
       "makes it again",
       ""},
      {"another place's piece",
       [&](const std::string& w) { fs::copy_file(w + "/key-000002.png", w + "/key-000003.png", fs::copy_options::overwrite_existing); },
       "w2/key-000003.png: its view is not the piece's (a picture of another movie, or of another place of this one)",
       ""},
      {"another movie's piece of the size",
       [&](const std::string& w) {
         fs::copy_file(dir + "/other/key-000003.png", w + "/key-000003.png", fs::copy_options::overwrite_existing);
       },
       "w2/key-000003.png: its view is not the piece's", ""},
      {"the piece in other colours",
       [&](const std::string& w) {
         fs::copy_file(dir + "/smooth/key-000003.png", w + "/key-000003.png", fs::copy_options::overwrite_existing);
       },
       "w2/key-000003.png: its colours are not the movie's", ""},
      {"not a PNG", [&](const std::string& w) { writeBytes(w + "/key-000003.png", {'P', 'K', 3, 4, 0x89, 'P', 'N', 'G', 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}); },
       "w2/key-000003.png: not a PNG picture that can be read", ""},
      {"a piece whose pixels are spoilt",
       [&](const std::string& w) {
         std::vector<uint8_t> spoilt = piece;
         spoilt[spoilt.size() / 2] ^= 0x55;
         writeBytes(w + "/key-000003.png", spoilt);
       },
       // libpng's own words in brackets, whichever fault it meets first.
       "w2/key-000003.png: not a PNG picture that can be read (", "w2/key-000003.png: not a PNG picture that can be read ("},
      {"a FIFO",
       [&](const std::string& w) {
         fs::remove(w + "/key-000003.png");
         ASSERT_EQ(mkfifo((w + "/key-000003.png").c_str(), 0666), 0);
       },
       "w2/key-000003.png: not a regular file, which is never replaced; remove it",
       "w2/key-000003.png: it is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir + "/w2");
    copyFolder(dir + "/w", dir + "/w2");
    c.spoil(dir + "/w2");
    const std::vector<std::string> spoilt = namesIn(dir + "/w2");
    // Bounded: a FIFO read as a file would hold either for good.
    r = runCommand("timeout 30 " + Movie + " --encode w2 -o m.mkv", dir);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err.rfind(std::string("kelp-orbit-movie: ") + c.encodeSays, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(exists(dir + "/m.mkv"));
    EXPECT_EQ(namesIn(dir + "/w2"), spoilt);
    r = runCommand("timeout 30 " + movie + " --work w2 -o m.mkv", dir);
    if (*c.runSays) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err.rfind(std::string("kelp-orbit-movie: ") + c.runSays, 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(namesIn(dir + "/w2"), spoilt);
      continue;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(dir + "/w2/key-000003.png"), piece) << "made again";
    EXPECT_TRUE(decoded(dir + "/m.mkv", dir) == alone);
    std::remove((dir + "/m.mkv").c_str());
  }
}

// The recipe keeps a palette file's stops: the pieces of a movie are all of one palette,
// whatever becomes of the file, and an encoding needs none.
TEST(MovieWork, APaletteFileChangedOrGoneNeverGivesAMovieOfTwoPalettes) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  auto palette = [&](const std::string& text) {
    writeBytes(dir + "/p.txt", std::vector<uint8_t>(text.begin(), text.end()));
  };
  const std::string first = "0 #000000\n0.5 #ff8000\n", second = "0 #000000\n0.5 #0080ff\n";
  const std::string movie =
      Movie + " --to " + Valley + " --seconds 0.5 --fps 8 --size 64x36 --colouring smooth --palette p.txt -q";
  palette(first);
  RunResult r = runCommand(movie + " -o alone.mkv && " + movie + " --work w --shard 0/2", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> alone = decoded(dir + "/alone.mkv", dir);
  // Changed between a kill and the resume, or another host's file: refused.
  palette(second);
  const std::vector<std::string> before = namesIn(dir + "/w");
  for (const char* rest : {" --work w --shard 1/2", " --work w -o m.mkv"}) {
    r = runCommand(movie + rest, dir);
    EXPECT_EQ(r.exitCode, 1) << rest;
    EXPECT_EQ(r.err,
              "kelp-orbit-movie: w holds the pieces of this movie in another palette: p.txt is not the file they "
              "were drawn with (its stops are kept in movie.txt); put it back, or remove the folder or choose "
              "another --work\n")
        << rest;
    EXPECT_EQ(namesIn(dir + "/w"), before) << rest;
    EXPECT_FALSE(exists(dir + "/m.mkv"));
  }
  palette(first);
  r = runCommand(movie + " --work w --shard 1/2", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The encoding takes the kept stops: the file changed, or gone, changes nothing.
  palette(second);
  r = runCommand(Movie + " --encode w -o changed.mkv -q && rm p.txt && " + Movie + " --encode w -o gone.mkv -q", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(decoded(dir + "/changed.mkv", dir) == alone);
  EXPECT_TRUE(decoded(dir + "/gone.mkv", dir) == alone);
}

TEST(MovieCommand, BadInputGetsOneClearLineAndLeavesNothing) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string note = "not a view\n";
  writeBytes(dir + "/bad.toml", std::vector<uint8_t>(note.begin(), note.end()));
  // A work folder of another movie.
  RunResult r = runCommand(Movie + " --to " + Valley + " --seconds 0.2 --size 32x18 --work other --shard 0/1", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Its recipe with a line of control bytes, as another folder.
  fs::create_directory(dir + "/forged");
  std::vector<uint8_t> recipe = readBytes(dir + "/other/movie.txt");
  const std::string line = "colour=--bogus\x1b]0;PWNED\x07\n";
  recipe.insert(recipe.end(), line.begin(), line.end());
  writeBytes(dir + "/forged/movie.txt", recipe);
  // Where a movie cannot go: a FIFO, a folder with a video's name, a folder of other files.
  ASSERT_EQ(mkfifo((dir + "/fifo.mkv").c_str(), 0666), 0);
  fs::create_directories(dir + "/folder.mkv");
  fs::create_directories(dir + "/photos");
  writeBytes(dir + "/photos/notes.txt", {'n', '\n'});
  const std::vector<std::string> fixtures = namesIn(dir);
  const std::vector<std::string> otherPieces = namesIn(dir + "/other");
  const std::string to = std::string(" --to ") + Valley;
  struct Case {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"-o a.mp4", 2, "--to VIEW is required"},
      {to, 2, "-o OUT is required"},
      {to + " -o a.avi", 2, "must end in .mp4, .webm or .mkv"},
      {to + " -o a.mp4 --size 33x18", 2, "even width and height"},
      {to + " -o a.mp4 --size 0x10", 2, "--size"},
      {to + " -o a.mp4 --size 10x", 2, "--size"},
      {to + " -o a.mp4 --size 32768", 2, "'32768' is not W or WxH, 1 to 32767 each"},
      {to + " -o a.mkv --size 32767x2", 2, "frames are at most 32765 a side without --exact"},
      {to + " -o a.mkv --size 2x32766", 2, "frames are at most 32765 a side without --exact"},
      {to + " -o a.mp4 --fps 0", 2, "--fps"},
      {to + " -o a.mp4 --colouring smooth --depth 16", 2, "--depth 16 is kept only by lossless movies: .mkv"},
      {to + " -o a.webm --colouring smooth --depth 16", 2, "H.264 and VP9 movies are 8-bit"},
      {to + " -o a.mp4 --ease sometimes", 2, "--ease"},
      {to + " -o a.mp4 --exact --keyframes", 2, "one or the other"},
      {to + " -o a.mp4 --fps 010x", 2, "--fps"},
      {to + " -o a.mp4 --seconds -1", 2, "--seconds"},
      {to + " --plan --seconds 1000000 --fps 240", 2, "more than 1000000 frames"},
      {to + " -o a.mp4 --limit 0", 2, "--limit"},
      {to + " -o a.mp4 --crf 64", 2, "--crf"},
      {to + " -o a.mp4 --preset quick", 2, "--preset"},
      {to + " --shard 1/1 --work w", 2, "--shard"},
      {to + " --shard 3 --work w", 2, "--shard"},
      {to + " --shard 0/2", 2, "--shard needs --work"},
      {to + " --shard 0/2 --work w -o a.mp4", 2, "-o goes with --encode"},
      {"--encode other", 2, "--encode needs -o"},
      {"--encode other" + to + " -o a.mp4", 2, "no views"},
      {"--encode missing -o a.mp4", 1, "missing/movie.txt"},
      {"--to bad.toml -o a.mp4", 1, "cannot read the view bad.toml"},
      {"--to nothing.toml -o a.mp4", 1, "cannot read the view nothing.toml"},
      {"--to 'centre=0,0 zoom=0' -o a.mp4", 1, "zoom=0"},
      {"--to 'centre=0 zoom=2' -o a.mp4", 1, "centre=0"},
      {"--to 'centre=0,0 zoom=2 zoom=4' -o a.mp4", 1, "cannot read the view centre=0,0 zoom=2 zoom=4: 'zoom' is given twice in the view line"},
      {"--to 'centre=0,0 centre=1,0 zoom=4' -o a.mp4", 1, "'centre' is given twice"},
      {"--to 'centre=0,0 zoom=9.99e300000' -o a.mp4", 1, "'zoom=9.99e300000' is not centre=X,Y"},
      {"--to 'centre=0,0 zoom=2 rotate=90x' -o a.mp4", 1, "'rotate=90x' is not centre=X,Y"},
      {"--to 'centre=0,0 zoom=2 stretch=65,0' -o a.mp4", 1, "'stretch=65,0' is not centre=X,Y"},
      {"--to 'centre=0,0 zoom=2 formula=ship' -o a.mp4", 1, "'formula=ship' is not centre=X,Y"},
      {"--from 'centre=0,0 zoom=1 rotate=90'" + to + " -o a.mp4", 2, "the views are turned differently (rotate 90 and 0)"},
      {"--from 'centre=0,0 zoom=1 stretch=2,0'" + to + " -o a.mp4", 2, "the views are stretched differently"},
      {to + " -o a.mp4 --rotate 400000", 2, "--rotate"},
      {to + " -o a.mp4 --rotate-by 1e9", 2, "--rotate-by"},
      {to + " -o a.mp4 --rotate 350000 --rotate-by 20000", 2, "together pass 360000 degrees"},
      {to + " -o a.mp4 --stretch 2", 2, "--stretch"},
      {to + " -o a.mkv --size 30000x14000 --rotate-by 10", 2, "keyframes are squares twice the frame's diagonal"},
      {to + " --seconds 0.5 --work other -o a.mp4", 1, "another movie"},
      {to + " -o a.mp4 --bogus", 2, "unknown option '--bogus'"},
      // Whatever is quoted back reaches the terminal as text: arguments, names, the recipe's lines.
      {to + " -o a.mp4 --bogus\"$(printf '\\033[2J')\"", 2, "unknown option '--bogus\\x1b[2J'"},
      {"--to \"$(printf 'centre=0,0 zoom=\\033[2J')\" -o a.mp4", 1, "'zoom=\\x1b[2J' is not centre=X,Y"},
      {"--to \"$(printf 'v\\033]0;PWNED\\007.toml')\" -o a.mp4", 1, "cannot read the view v\\x1b]0;PWNED\\x07.toml"},
      {"--encode \"$(printf 'm\\033[2J')\" -o a.mp4", 1, "m\\x1b[2J/movie.txt"},
      {"--encode forged -o a.mp4", 1, "unknown option '--bogus\\x1b]0;PWNED\\x07'"},
      // The movie's file and encoder are looked at before a piece is drawn.
      {to + " -o fifo.mkv", 1, "kelp-orbit-movie: fifo.mkv: it is a FIFO\n"},
      {"--encode other -o fifo.mkv", 1, "kelp-orbit-movie: fifo.mkv: it is a FIFO\n"},
      {to + " --size 20000x18 -o wide.mp4", 1, "kelp-orbit-movie: wide.mp4: libx264: Generic error in an external library ("},
      {to + " -o folder.mkv", 1, "folder.mkv: a folder of frames, not a movie: a folder's name may not end in .mp4"},
      {to + " -o frames.mkv/", 1, "frames.mkv/: a folder of frames, not a movie"},
      {to + " -o photos/", 1,
       "kelp-orbit-movie: photos/: a folder that holds more than a movie's frames (notes.txt); the frames go into a "
       "new or empty folder, or one of frames only\n"},
      {to + " -o photos", 1, "photos: a folder that holds more than a movie's frames (notes.txt)"},
  };
  for (const Case& c : cases) {
    r = runCommand(Movie + " " + c.args, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }),
              1)
        << c.args << ": a control byte besides the line's end: " << r.err;
    EXPECT_EQ(namesIn(dir), fixtures) << c.args;
    EXPECT_EQ(namesIn(dir + "/other"), otherPieces) << c.args;
  }
  EXPECT_EQ(namesIn(dir + "/photos"), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(namesIn(dir + "/folder.mkv"), std::vector<std::string>{});
}

// A folder of frames holds one movie: a shorter one made into it leaves none of the older
// movie's later frames; a folder holding anything else (the root folder too) is never
// written into.
TEST(MovieCommand, AFolderOfFramesHoldsOneMovieAndNothingElse) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string movie = Movie + " --to " + Valley + " --fps 10 --size 32x18 -q";
  RunResult r = runCommand(movie + " --seconds 2 -o frames/ && " + movie + " --seconds 1 -o short/", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(namesIn(dir + "/frames").size(), 20u);
  r = runCommand(movie + " --seconds 1 -o frames/", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(namesIn(dir + "/frames"), namesIn(dir + "/short"));
  for (const std::string& name : namesIn(dir + "/short"))
    EXPECT_EQ(readBytes(dir + "/frames/" + name), readBytes(dir + "/short/" + name)) << name;
  std::string reason;
  EncodeOptions options;
  options.frames = 10;
  EXPECT_FALSE(canOpenMovie("/", 32, 18, 10, options, reason));
  EXPECT_NE(reason.find("a folder that holds more than a movie's frames"), std::string::npos) << reason;
}

// A write that fails (a full disk, a file-size limit) is named with its file: the movie's,
// a frame's or a piece's.
TEST(MovieCommand, AFailedWriteNamesItsFile) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string movie = Movie + " --to " + Valley + " --seconds 1 --fps 30 --size 320x180";
  RunResult r = runCommand(movie + " --work w --shard 0/1 -q", dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {" --encode w -o m.mkv", "kelp-orbit-movie: m.mkv: File too large\n"},
      {" --encode w -o frames/", "kelp-orbit-movie: frames/0000"},
      {" --to 'centre=-0.1,0.9 zoom=20000 limit=300' --size 640x360 --keyframes --work big -o m.mkv", "kelp-orbit-movie: big/key-0000"},
  };
  for (const Case& c : cases) {
    // Limits in blocks of 512 bytes or of 1024, as the shell counts them: 32 KB at most, less
    // than the movie, a frame or a piece.
    r = runCommand("ulimit -f 32 && " + Movie + c.args, dir);
    EXPECT_EQ(r.exitCode, 1) << c.args;
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(": File too large\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(exists(dir + "/m.mkv"));
  }
}

}  // namespace
