// The deep kernel: sampled pixels of deep views against direct MPFR iteration (written for
// the tests, sharing nothing with the renderer), its vector loop against its scalar loop on
// every instruction set and thread count, and the switch from the double path.
#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "render/decimal.h"
#include "render/deep.h"
#include "render/draw.h"
#include "render/reference.h"
#include "tests/support/deep_view.h"
#include "tests/support/direct.h"
#include "tests/support/golden.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

constexpr char SeahorseX[] = "-0.743643887037158704752191506114774";
constexpr char SeahorseY[] = "0.131825904205311970493132056385139";
// The fixed point (1 - sqrt 5) / 2 of z^2 - 1, where two of its Julia set's inner parts meet;
// a reference just beside it escapes, and pixels inside settle on the cycle 0, -1.
constexpr char FixedPoint[] =
    "-0.618033988749894848204586834365638117720309179805762862135448622705260462818902449707207204189"
    "391137484754088075386891752126633862223536931793180060766726354433389086595939582905638322661319"
    "928290267880675208766892501711696207032221043216269548626296313614438149758701220340805887954454"
    "749246185695364864449241044320771344947049565846788510";

// The nucleus of the period-3 bulb above the cardioid: an orbit that comes back to 0 bit for
// bit within a period of its start.
constexpr char Period3X[] = "-0.12256116687665361997524555182073565405269669111360342800535801467695967";
constexpr char Period3Y[] = "0.74486176661974423659317042860439236724016308490682457420184759215441522";

DirectView directOf(const char* x, const char* y, const char* zoom, int64_t limit, int32_t w, int32_t h) {
  DirectView v;
  v.x = x, v.y = y, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  return v;
}
DirectView juliaOf(DirectView v, const char* jx, const char* jy) {
  v.julia = true, v.juliaX = jx, v.juliaY = jy;
  return v;
}

std::vector<uint32_t> countsOf(const Kernel& kernel, const RenderView& view) {
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  KernelRows rows;
  rows.counts = counts.data();
  kernel.countRows(0, view.height, rows);
  return counts;
}

// Everything a kernel finds, sample by sample, asked for in two calls so that the second
// call's first row is not the picture's.
struct Found {
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;
  bool operator==(const Found& o) const {
    // Bit for bit: a NaN anywhere is a difference too.
    auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
      return a.size() == b.size() &&
             (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    };
    return counts == o.counts && same(smooth, o.smooth) && same(distance, o.distance);
  }
};
Found foundBy(const Kernel& kernel, const RenderView& view) {
  const KernelWants wants = kernel.wants();
  const size_t perRow = static_cast<size_t>(view.width) * wants.samples * wants.samples;
  Found f;
  f.counts.resize(perRow * view.height);
  KernelRows out;
  out.counts = f.counts.data();
  if (wants.smooth) f.smooth.resize(f.counts.size()), out.smooth = f.smooth.data();
  if (wants.distance) f.distance.resize(f.counts.size()), out.distance = f.distance.data();
  const int32_t half = view.height / 2;
  kernel.countRows(0, half, out);
  const size_t done = perRow * half;
  out.counts += done;
  if (out.smooth != nullptr) out.smooth += done;
  if (out.distance != nullptr) out.distance += done;
  kernel.countRows(half, view.height - half, out);
  return f;
}

DeepOptions optionsOf(bool skipping, bool vectors, KernelWants wants = {}, bool cycles = true) {
  DeepOptions o;
  o.skipping = skipping, o.vectors = vectors, o.wants = wants, o.cycles = cycles;
  return o;
}

// Pixels spread over the picture by a fixed sequence, the same on every run.
std::vector<std::pair<int32_t, int32_t>> samplesOf(const DirectView& v, int n) {
  std::vector<std::pair<int32_t, int32_t>> at;
  uint64_t s = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < n; ++i) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    at.emplace_back(static_cast<int32_t>((s >> 33) % static_cast<uint64_t>(v.height)),
                    static_cast<int32_t>((s >> 13) % static_cast<uint64_t>(v.width)));
  }
  return at;
}

// Each way's counts at sampled pixels against direct iteration, each way named by its tag
// in the differences. Double differences lose a long chaotic orbit now and then; 99 in 100
// must hold.
// The oracle's bits are directBits unless given; every sampled pixel must hold where exact.
void expectDirectCounts(const DirectView& v, int samples, const std::vector<std::vector<uint32_t>>& ways,
                        const std::vector<std::string>& tags, long bits = 0, bool exact = false) {
  std::vector<int> equal(ways.size());
  std::string differences;
  for (const auto& [r, k] : samplesOf(v, samples)) {
    const int64_t direct = directCount(v, r, k, bits > 0 ? bits : directBits(v));
    for (size_t w = 0; w < ways.size(); ++w) {
      const uint32_t found = ways[w][static_cast<size_t>(r) * v.width + k];
      if (found == direct) {
        ++equal[w];
      } else if (differences.size() < 400) {
        differences += " (" + std::to_string(r) + "," + std::to_string(k) + "): " + std::to_string(found) +
                       " not " + std::to_string(direct) + tags[w] + ";";
      }
    }
  }
  for (size_t w = 0; w < ways.size(); ++w)
    EXPECT_GE(equal[w] * 100, samples * (exact ? 100 : 99)) << equal[w] << " of " << samples << differences;
}

// Each instruction set's vector loop and the scalar loop, with bilinear steps and without.
std::vector<std::vector<uint32_t>> everyLoopsCounts(const RenderView& view, std::vector<std::string>& tags);

std::vector<std::vector<uint32_t>> everyLoopsCounts(const RenderView& view, std::vector<std::string>& tags) {
  std::vector<std::vector<uint32_t>> ways;
  for (const bool skipping : {true, false}) {
    const std::unique_ptr<Kernel> scalar = makeDeepKernel(view, optionsOf(skipping, false));
    if (scalar == nullptr) return {};
    ways.push_back(countsOf(*scalar, view));
    tags.push_back(" " + scalar->describe());
    const std::unique_ptr<Kernel> kernel = makeDeepKernel(view, optionsOf(skipping, true));
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
      hwy::SetSupportedTargetsForTest(target);
      ways.push_back(countsOf(*kernel, view));
      tags.push_back(" " + kernel->describe());
    }
    hwy::SetSupportedTargetsForTest(0);
  }
  return ways;
}

}  // namespace

TEST(DeepZoom, SampledPixelsEqualDirectIteration) {
  const struct Case {
    const char* what;
    DirectView view;
    int samples;
  } cases[] = {
      {"seahorse valley at 1e20", directOf(SeahorseX, SeahorseY, "1e20", 5000, 96, 72), 200},
      {"c = i at 1e50", directOf("0", "1", "1e50", 5000, 64, 48), 300},
      {"c = i at 1e290", directOf("0", "1", "1e290", 5000, 64, 48), 300},
      {"c = i at 1e1000, past doubles", directOf("0", "1", "1e1000", 5000, 64, 48), 150},
      // A minibrot of period 998 3.6e-16 from the centre; its pixels outlive the reference
      // (which escapes at 20000) and go on only by rebasing.
      {"beside a minibrot", directOf(SeahorseX, SeahorseY, "2e15", 25000, 64, 48), 150},
      {"Julia set of c = i at 1e40", juliaOf(directOf("0", "1", "1e40", 5000, 64, 48), "0", "1"), 300},
      // Half the pixels inside, each caught on its cycle at a rebasing, past doubles.
      {"Julia set of c = -1 beside its fixed point at 1e310",
       juliaOf(directOf(FixedPoint, "2e-311", "1e310", 15000, 32, 24), "-1", "0"), 60},
      // The reference on a cycle that attracts: every pixel caught on its own cycle, by single
      // updates and (deeper) beside bilinear steps.
      {"inside the cardioid at 1e15", directOf("0.24", "0.0001", "1e15", 4000, 48, 36), 100},
      {"inside the cardioid at 1e17", directOf("0.24", "0.0001", "1e17", 4000, 48, 36), 100},
      {"at a period-3 nucleus at 1e13", directOf(Period3X, Period3Y, "1e13", 4000, 48, 36), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderView view = renderViewOf(c.view);
    ASSERT_TRUE(drawsDeep(view));
    std::vector<std::vector<uint32_t>> ways;
    for (const bool skipping : {true, false}) {
      const std::unique_ptr<Kernel> kernel = makeKernel(view, optionsOf(skipping, true));
      ASSERT_NE(kernel, nullptr);
      EXPECT_NE(kernel->describe().find("perturbation"), std::string::npos) << kernel->describe();
      ways.push_back(countsOf(*kernel, view));
    }
    expectDirectCounts(c.view, c.samples, ways, {" skipping", ""});
  }
}

TEST(DeepZoom, PixelsOnTheCircleOfRadiusTwoEscapeWhereDirectIterationSays) {
  // Where the reference's |Z| is 2 and a pixel's difference is below a double of Z, z is on
  // the circle in doubles though it is inside or outside. The oracle has twice the depth's
  // bits: at c = -2 + 1e-100 i, |z|^2 = 4 + 1e-200.
  const struct Case {
    const char* what;
    DirectView view;
  } cases[] = {
      {"the needle's tip at 1e30", directOf("-2", "0", "1e30", 5000, 48, 36)},
      {"the needle's tip at 1e100", directOf("-2", "0", "1e100", 5000, 48, 36)},
      {"c = 2i at 1e30", directOf("0", "2", "1e30", 5000, 48, 36)},
      {"c = 1 at 1e20, limit 10", directOf("1", "0", "1e20", 10, 48, 36)},
      {"the Julia set of -2 at z = 2, 1e30", juliaOf(directOf("2", "0", "1e30", 5000, 48, 36), "-2", "0")},
      {"the Julia set of -2 at z = 2, past doubles", juliaOf(directOf("2", "0", "1e320", 2000, 32, 24), "-2", "0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderView view = renderViewOf(c.view);
    ASSERT_TRUE(drawsDeep(view));
    std::vector<std::string> tags;
    const std::vector<std::vector<uint32_t>> ways = everyLoopsCounts(view, tags);
    ASSERT_FALSE(ways.empty());
    expectDirectCounts(c.view, 150, ways, tags, 2 * directBits(c.view), true);
  }
}

TEST(DeepZoom, TheCentrePixelIsTheOrbitOfTheDecimalGiven) {
  // A Misiurewicz point (z25 = z24) to 200 digits, where the orbit leaves the repelling
  // fixed point (multiplier 1.039) only after about 12,000 updates: a reference rounded to
  // the zoom's bits leaves it after some 4,000.
  const DirectView v = directOf(
      "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883159368782255028"
      "2522966890509725089429917908046373793750649482774668513977376399885978300600963991298658947394757",
      "0.1364673682946901247332744096178487651977721115924676964078001954008356659748155008754486112441786566257"
      "0682305975983600990246939255110814982775378114528664999381429666664101583986544393243424092770083",
      "1e50", 30000, 16, 12);
  const RenderView view = renderViewOf(v);
  std::vector<std::string> tags;
  const std::vector<std::vector<uint32_t>> ways = everyLoopsCounts(view, tags);
  const int64_t direct = directCount(v, 6, 8, directBits(v));
  EXPECT_GT(direct, 10000);
  EXPECT_LT(direct, 30000);
  for (size_t w = 0; w < ways.size(); ++w) EXPECT_EQ(ways[w][6 * 16 + 8], direct) << tags[w];
  expectDirectCounts(v, 60, ways, tags);
}

TEST(DeepZoom, SmoothCountsAndDistancesOfSampledPixelsEqualDirectIteration) {
  const struct Case {
    const char* what;
    DirectView view;
    int32_t samples;
    int pixels;
    const char* referenceX = nullptr;  // a reference away from the centre (a movie's frame)
    const char* referenceY = nullptr;
  } cases[] = {
      {"c = i at 1e50, 3x3 samples", directOf("0", "1", "1e50", 5000, 48, 32), 3, 60},
      {"seahorse valley at 1e20", directOf(SeahorseX, SeahorseY, "1e20", 20000, 64, 48), 1, 150},
      {"c = i at 1e1000, past doubles, 2x2 samples", directOf("0", "1", "1e1000", 5000, 48, 32), 2, 40},
      {"Julia set of c = i at 1e40", juliaOf(directOf("0", "1", "1e40", 5000, 64, 48), "0", "1"), 1, 150},
      {"c = i at 1e30 from a reference 22 pixels off, 2x2 samples",
       directOf("2e-30", "1", "1e30", 5000, 48, 32), 2, 60, "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderView view = renderViewOf(c.view);
    if (c.referenceX != nullptr) {
      view.referenceXDecimal = c.referenceX, view.referenceYDecimal = c.referenceY;
      view.referencePrecision = static_cast<int32_t>(referenceBits(view));
    }
    const KernelWants wants{true, true, c.samples};
    const std::unique_ptr<Kernel> kernel = makeKernel(view, optionsOf(true, true, wants));
    ASSERT_NE(kernel, nullptr);
    ASSERT_TRUE(kernel->wants() == wants) << kernel->describe();
    const Found found = foundBy(*kernel, view);
    const long bits = directBits(c.view);
    const int32_t n = c.samples, nn = n * n;
    int tried = 0, equal = 0, escaped = 0;
    std::string differences;
    for (const auto& [r, k] : samplesOf(c.view, c.pixels)) {
      // A sample of the pixel that moves along with it, so every place in a pixel is looked at.
      const int32_t j = (r + k) % n, i = (r * 3 + k) % n;
      const size_t at = (static_cast<size_t>(r) * c.view.width + k) * nn + j * n + i;
      const DirectSample direct = directSample(c.view, r, k, bits, n, j, i);
      const double smooth = found.smooth[at], distance = found.distance[at];
      ++tried;
      escaped += direct.count < c.view.limit;
      // Within a thousandth of a count (and the float's own rounding of it) and of the
      // distance: the finishing steps in doubles and in MPFR round differently, nothing more.
      if (found.counts[at] == direct.count &&
          std::fabs(smooth - direct.smooth) <= 1e-3 + direct.smooth * 0x1p-24 &&
          std::fabs(distance - direct.distance) <= 1e-3 * direct.distance) {
        ++equal;
      } else if (differences.size() < 600) {
        differences += " (" + std::to_string(r) + "," + std::to_string(k) +
                       "): " + std::to_string(found.counts[at]) + " " + std::to_string(smooth) + " " +
                       std::to_string(distance) + " not " + std::to_string(direct.count) + " " +
                       std::to_string(direct.smooth) + " " + std::to_string(direct.distance) + ";";
      }
    }
    // Mostly outside, where there is something to compare.
    EXPECT_GE(escaped * 2, tried);
    EXPECT_GE(equal * 100, tried * 99) << equal << " of " << tried << differences;
  }
}

TEST(DeepZoom, AReferenceAwayFromTheCentreGivesDirectIterationsCounts) {
  // A frame of a zoom drawn from the reference of its deepest point: computed for the view,
  // or copied from an orbit made for a higher limit (with exponents, whether or not the
  // view needs them); both ways against direct iteration.
  const struct Case {
    const char* what;
    DirectView view;
    const char* x;
    const char* y;
    long extraBits;  // the reference's bits beyond the view's own
    int samples;
  } cases[] = {
      {"c = i at 1e30, 22 pixels off", directOf("2e-30", "1", "1e30", 3000, 64, 48), "0", "1", 0, 200},
      {"c = i at 1e30, by a corner, deeper bits",
       directOf("2.6e-30", "1.000000000000000000000000000002", "1e30", 3000, 64, 48), "0", "1", 300, 200},
      {"seahorse valley at 1e20", directOf("-0.74364388703715870475219", SeahorseY, "1e20", 5000, 64, 48),
       SeahorseX, SeahorseY, 40, 150},
      {"c = i at 1e1000, past doubles", directOf("-1.5e-1000", "1", "1e1000", 3000, 48, 36), "0", "1", 100,
       100},
      {"Julia set of c = i at 1e40", juliaOf(directOf("1e-40", "1", "1e40", 3000, 64, 48), "0", "1"), "0",
       "1", 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderView view = renderViewOf(c.view);
    ASSERT_TRUE(drawsDeep(view));
    view.referenceXDecimal = c.x, view.referenceYDecimal = c.y;
    view.referencePrecision = static_cast<int32_t>(referenceBits(view) + c.extraBits);
    SharedReference shared;
    shared.view = referenceView(view);
    shared.view.limit = 2 * view.limit;
    ASSERT_TRUE(computeReference(shared.view, view.referencePrecision, true, shared.orbit));
    DeepOptions copying;
    copying.shared = &shared;
    const std::vector<std::vector<uint32_t>> ways = {countsOf(*makeDeepKernel(view), view),
                                                     countsOf(*makeDeepKernel(view, copying), view)};
    expectDirectCounts(c.view, c.samples, ways, {"", " copied"});
  }
}

TEST(DeepZoom, AReferenceThatEscapesAtOnceStillServesItsPixels) {
  // The Julia set's point 2.1 + 0.2i is outside the circle already; the pixels around it are
  // not all, and each one rebased steps on from the reference's start.
  const DirectView direct = juliaOf(directOf("2.1", "0.2", "14", 110, 24, 18), "-0.8", "0.156");
  const RenderView view = renderViewOf(direct);
  std::vector<std::string> tags;
  const std::vector<std::vector<uint32_t>> ways = everyLoopsCounts(view, tags);
  ASSERT_FALSE(ways.empty());
  expectDirectCounts(direct, 200, ways, tags);
}

TEST(DeepZoom, ASharedOrbitServesOnlyTheReferenceItWasMadeFor) {
  RenderView view = renderViewOf(directOf("2e-30", "1", "1e30", 1000, 32, 24));
  view.referenceXDecimal = "0", view.referenceYDecimal = "1";
  view.referencePrecision = static_cast<int32_t>(referenceBits(view));
  SharedReference shared;
  shared.view = referenceView(view);
  ASSERT_TRUE(computeReference(shared.view, view.referencePrecision, true, shared.orbit));
  // What the view's own reference is, copied: the first limit indices of the orbit.
  ReferenceOrbit own, copied;
  ASSERT_TRUE(computeReference(referenceView(view), view.referencePrecision, false, own));
  view.limit = 400;
  ASSERT_TRUE(computeReference(referenceView(view), view.referencePrecision, false, own));
  ASSERT_TRUE(copySharedReference(shared, view, view.referencePrecision, false, copied));
  EXPECT_EQ(copied.x, own.x);
  EXPECT_EQ(copied.y, own.y);
  EXPECT_EQ(copied.last, own.last);
  EXPECT_TRUE(copied.fx.empty());
  const struct Refused {
    const char* what;
    RenderView view;
    long bits;
  } refused[] = {
      {"other bits", view, view.referencePrecision + 1},
      {"a higher limit",
       [&] {
         RenderView v = view;
         v.limit = 1001;
         return v;
       }(),
       view.referencePrecision},
      {"another point",
       [&] {
         RenderView v = view;
         v.referenceXDecimal = "1e-30";
         return v;
       }(),
       view.referencePrecision},
      {"its own centre",
       [&] {
         RenderView v = view;
         v.referenceXDecimal.clear();
         return v;
       }(),
       view.referencePrecision},
      {"a Julia picture",
       [&] {
         RenderView v = view;
         v.julia = true;
         return v;
       }(),
       view.referencePrecision},
  };
  for (const Refused& r : refused)
    EXPECT_FALSE(copySharedReference(shared, r.view, r.bits, false, copied)) << r.what;
}

namespace {

// Counts alone, the smooth count (z kept), and the distance (E beside delta) with samples.
const KernelWants Wanted[] = {{}, {true, false, 1}, {true, true, 2}};
struct LoopsCase {
  RenderView view;
  size_t wants;  // the first of Wanted
};
// The views of the short-cut for cycles (of the counts alone: inside, the rest is constant)
// have pixels caught on their cycles with and without bilinear steps since the save: inside
// the period-16014 minibrot beside the reference, and inside the Julia set of c = -1 in
// doubles and past them.
const std::vector<LoopsCase>& loopsCases() {
  static const std::vector<LoopsCase> cases = {
      {renderViewOf(directOf(SeahorseX, SeahorseY, "1e20", 3000, 61, 37)), 3},
      {renderViewOf(directOf(SeahorseX, SeahorseY, "2e15", 25000, 40, 30)), 3},
      {renderViewOf(juliaOf(directOf("0", "1", "1e40", 2000, 37, 61), "0", "1")), 3},
      {renderViewOf(directOf(SeahorseX, SeahorseY, "3e32", 500000, 12, 9)), 1},
      {renderViewOf(juliaOf(directOf(FixedPoint, "2e-31", "1e30", 5000, 37, 29), "-1", "0")), 1},
      {renderViewOf(juliaOf(directOf(FixedPoint, "2e-311", "1e310", 15000, 32, 24), "-1", "0")), 2},
      // Past doubles, where lanes hand pixels to the scalar loop while their differences are
      // below doubles and take them back: c = i, and the seahorse valley's point.
      {renderViewOf(directOf("0", "1", "1e300", 3000, 37, 29)), 3},
      {renderViewOf(directOf(SeahorseX, SeahorseY, "1e290", 20000, 23, 17)), 2},
      // On |z| = 2, where lanes take the exact escape test.
      {renderViewOf(directOf("-2", "0", "1e30", 3000, 37, 29)), 3},
      {renderViewOf(juliaOf(directOf("2", "0", "1e30", 3000, 29, 37), "-2", "0")), 3},
      // A reference on a cycle that attracts, its pixels caught on cycles of their own: by
      // single updates, beside bilinear steps, of period 3, and in a Julia set's basin.
      {renderViewOf(directOf("0.24", "0.0001", "1e15", 3000, 37, 29)), 3},
      {renderViewOf(directOf("0.24", "0.0001", "1e17", 3000, 29, 23)), 1},
      {renderViewOf(directOf(Period3X, Period3Y, "1e13", 3000, 29, 23)), 1},
      {renderViewOf(juliaOf(directOf("0.1", "0.05", "1e16", 3000, 29, 23), "-1", "0")), 1},
  };
  return cases;
}

// One view a test, each in its own time.
class DeepLoops : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(DeepLoops, VectorsAndThreadsGiveTheScalarLoopsCounts) {
  const LoopsCase& row = loopsCases()[GetParam()];
  std::vector<std::string> tried;
  const RenderView& view = row.view;
  // With bilinear steps and without: the lanes wait for their steps where the scalar loop
  // takes them, so both ways give its results; and the short-cut for cycles, in the scalar
  // loop and the lanes, gives those of the loop that iterates every pixel to its end.
  for (const bool skipping : {false, true}) {
    for (size_t w = 0; w < row.wants; ++w) {
      const KernelWants& wants = Wanted[w];
      SCOPED_TRACE(std::to_string(wants.smooth) + std::to_string(wants.distance) +
                   std::to_string(wants.samples));
      const Found scalar = foundBy(*makeDeepKernel(view, optionsOf(skipping, false, wants, false)), view);
      // The short-cut looks at nothing the extras add.
      if (w == 0) {
        EXPECT_TRUE(foundBy(*makeDeepKernel(view, optionsOf(skipping, false, wants)), view) == scalar)
            << "the scalar loop";
      }
      // One kernel, one reference orbit: the instruction set is chosen at each call.
      const std::unique_ptr<Kernel> kernel = makeDeepKernel(view, optionsOf(skipping, true, wants));
      for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        tried.push_back(kernel->describe());
        EXPECT_TRUE(foundBy(*kernel, view) == scalar) << tried.back();
      }
      hwy::SetSupportedTargetsForTest(0);
    }
  }
  // On many threads through the pipeline, the default kernel's picture is its own scalar
  // loop's, whoever computed which rows.
  const std::vector<uint32_t> own = countsOf(*makeDeepKernel(view, optionsOf(true, false)), view);
  std::vector<uint8_t> colours(own.size());
  coloursOfCounts(own.data(), own.size(), view.limit, colours.data());
  for (const int threads : {1, 7}) {
    struct Keep final : FrameSink {
      std::vector<uint8_t> picture;
      int32_t width = 0;
      bool begin(const FrameInfo& f) override { return width = f.width, true; }
      void encode(const uint8_t* rows, int32_t, int32_t n, SinkScratch&,
                  std::vector<uint8_t>& out) const override {
        out.assign(rows, rows + static_cast<size_t>(n) * width);
      }
      bool write(const std::vector<uint8_t>& band, int32_t, int32_t) override {
        picture.insert(picture.end(), band.begin(), band.end());
        return true;
      }
      bool end() override { return true; }
    } keep;
    ASSERT_TRUE(renderPicture(view, threads, keep));
    EXPECT_TRUE(keep.picture == colours) << threads << " threads";
  }
  EXPECT_GE(tried.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DeepZoom, DeepLoops, ::testing::Range(size_t{0}, loopsCases().size()));

// Deep posters in the colourings as small pictures kept in tests/golden (the file a person
// looked at is the file compared, by its decoded pixels), the same on one thread and on many.
TEST(DeepZoom, DeepColouredPostersAreTheirGoldenPicturesAtAnyThreadCount) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const struct {
    const char* golden;
    const char* options;
  } cases[] = {
      {"render_deep_smooth", "--centre 0,1 --zoom 1e50 --colouring smooth --palette-scale 15 --samples 3"},
      // Past doubles: the differences and the derivative with exponents of their own.
      {"render_deep_distance", "--centre 0,1 --zoom 1e1000 --colouring distance --palette ocean --palette-scale 24 --samples 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = std::string(KELP_TESTS_DIR) + "/golden/" + c.golden + ".png";
    std::vector<std::vector<uint8_t>> pictures;
    for (const char* threads : {"1", "7"}) {
      const std::string name = std::string(c.golden) + "-" + threads + ".png";
      const RunResult r = runCommand(std::string("'") + KELP_RENDER_EXE + "' " + c.options +
                                         " --limit 5000 --size 96x64 -q --threads " + threads + " -o " + name,
                                     dir);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const PngPicture png = readPng(dir + "/" + name);
      ASSERT_TRUE(png.ok);
      EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
      pictures.push_back(png.pixels);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "1 and 7 threads differ";
    if (updatingGoldenFiles()) {
      std::filesystem::copy_file(dir + "/" + c.golden + "-1.png", golden,
                                 std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    const PngPicture expected = readPng(golden);
    ASSERT_TRUE(expected.ok) << golden << " is missing (KELP_UPDATE_GOLDEN=1 makes it)";
    EXPECT_TRUE(expected.pixels == pictures[0]) << "differs from " << golden << "; the new one is in " << dir;
  }
}

TEST(DeepZoom, TheSwitchFromDoublesSitsAtItsThreshold) {
  // At 180 pixels the step is 0.024 / zoom: the double path holds while it is at least 2^-40.
  const double edge = 0.024 / 0x1p-40;
  const struct {
    const char* what;
    double zoom;
    int32_t side;
    bool deep;
  } cases[] = {
      {"the program's deepest view", 32767, 180, false},
      {"the program's deepest view on a poster", 32767, 65535, false},
      {"just above the threshold", edge / (1 + 0x1p-40), 180, false},
      {"just below the threshold", edge * (1 + 0x1p-40), 180, true},
      {"1e15", 1e15, 180, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RenderView view;
    view.centreX = -0.743643887037151, view.centreY = 0.131825904205330;
    view.zoom = c.zoom, view.limit = 256, view.width = c.side, view.height = c.side;
    EXPECT_EQ(drawsDeep(view), c.deep);
    if (c.side > 1000) continue;
    view.width = view.height = 40;
    view.zoom = c.zoom * 180 / 40;  // the same step at 40 pixels
    EXPECT_EQ(drawsDeep(view), c.deep);
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    EXPECT_EQ(kernel->describe().find("perturbation") != std::string::npos, c.deep) << kernel->describe();
    const std::vector<uint32_t> counts = countsOf(*kernel, view);
    if (!c.deep) {
      // The double path's own counts, bit for bit.
      EXPECT_TRUE(counts == countsOf(*makeDoubleKernel(view), view));
      continue;
    }
    // Either side draws what the numbers say: the deep side against direct iteration.
    DirectView direct = directOf("-0.743643887037151", "0.13182590420533", "", 256, 40, 40);
    direct.zoom = shortestDecimal(view.zoom);
    int equal = 0;
    for (const auto& [r, k] : samplesOf(direct, 100))
      equal += counts[static_cast<size_t>(r) * 40 + k] == directCount(direct, r, k, directBits(direct));
    EXPECT_GE(equal, 99);
  }
}

TEST(DeepZoom, PastTheProgramsLimitTheMoreExactPathDrawsThePicture) {
  // Long orbits in doubles carry the rounding of each pixel's point; perturbed from an exact
  // reference they do not. Within the program's own views the double path stays, bit for bit.
  // A view whose centre is inside stays in doubles, whose exact short-cut ends its cycles.
  const struct {
    const char* what;
    const char* x;
    const char* zoom;
    int64_t limit;
    bool deep;
    FormulaKind formula = FormulaKind::Mandelbrot;
  } cases[] = {
      {"the program's deepest view at its highest limit", "-0.743643887037151", "32767", 256, false},
      {"the full view at a high limit", "-0.743643887037151", "1", 5000, false},
      {"the seahorse valley at 1e6, limit 5000", "-0.743643887037151", "1e6", 5000, true},
      {"the seahorse valley at 1e9, limit 5000", "-0.743643887037151", "1e9", 5000, true},
      {"inside the main cardioid at 1e6, limit 5000", "0.24", "1e6", 5000, false},
      // Only z^2 + c has a deep path.
      {"the burning ship at 1e6, limit 5000", "-1.762", "1e6", 5000, false, FormulaKind::BurningShip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DirectView direct = directOf(c.x, *c.x == '0' ? "0" : "0.131825904205330", c.zoom, c.limit, 48, 36);
    RenderView view = renderViewOf(direct);
    view.formula.kind = c.formula;
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    const std::string how = kernel->describe();
    EXPECT_EQ(how.find("perturbation") != std::string::npos, c.deep) << how;
    const std::vector<uint32_t> counts = countsOf(*kernel, view), doubles = countsOf(*makeDoubleKernel(view), view);
    if (!c.deep) {
      EXPECT_TRUE(counts == doubles);
      EXPECT_EQ(drawsDeep(view), how.find("the centre is inside") != std::string::npos) << how;
      continue;
    }
    EXPECT_TRUE(drawsDeep(view));
    EXPECT_NE(how.find("more exact than doubles"), std::string::npos) << how;
    int equal = 0, equalInDoubles = 0;
    for (const auto& [r, k] : samplesOf(direct, 150)) {
      const int64_t count = directCount(direct, r, k, directBits(direct));
      const size_t at = static_cast<size_t>(r) * 48 + k;
      equal += counts[at] == count, equalInDoubles += doubles[at] == count;
    }
    EXPECT_GE(equal, 149);
    EXPECT_GE(equal, equalInDoubles);
  }
}

TEST(DeepZoom, TheSeahorseValleyAt1e15IsDrawnAndItsCountsWritten) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const RunResult r =
      runCommand(std::string("'") + KELP_RENDER_EXE +
                     "' --centre -0.743643887037151,0.131825904205330 --zoom 1e15 --limit 5000 "
                     "--size 96x54 -o valley.npy",
                 dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("perturbation"), std::string::npos) << r.out;
  const std::vector<uint8_t> npy = readBytes(dir + "/valley.npy");
  ASSERT_GE(npy.size(), 128u);
  ASSERT_EQ(std::string(npy.begin() + 1, npy.begin() + 6), "NUMPY");
  const size_t header = 10 + (npy[8] | (npy[9] << 8));
  const std::string dict(npy.begin() + 10, npy.begin() + static_cast<long>(header));
  EXPECT_NE(dict.find("'descr': '<u4'"), std::string::npos) << dict;
  EXPECT_NE(dict.find("'shape': (54, 96)"), std::string::npos) << dict;
  ASSERT_EQ(npy.size(), header + 96 * 54 * 4);
  // The valley: many counts, not one flat colour; and the counts are direct iteration's.
  std::vector<uint32_t> counts(96 * 54);
  std::memcpy(counts.data(), npy.data() + header, counts.size() * 4);
  std::vector<uint32_t> distinct(counts);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GT(distinct.size(), 100u);
  const DirectView direct = directOf("-0.743643887037151", "0.131825904205330", "1e15", 5000, 96, 54);
  int equal = 0;
  for (const auto& [row, column] : samplesOf(direct, 100))
    equal += counts[static_cast<size_t>(row) * 96 + column] ==
             directCount(direct, row, column, directBits(direct));
  EXPECT_GE(equal, 99);
}

TEST(DeepZoom, TheProgressBarShowsTheReferenceOrbit) {
  const ScratchDir scratch;
  // The nucleus of a period-16014 minibrot: its reference never escapes, so all 300000
  // iterations of it are computed before the first row. script(1) gives standard error a
  // terminal.
  const std::string line = std::string("'") + KELP_RENDER_EXE +
                           "' --centre -0.743643887037158704752191506114772344329958295459075070903963412976,"
                           "0.131825904205311970493132056385135702046553365748071390720882257571 "
                           "--zoom 1e60 --limit 300000 --size 8x6 -o p.png >summary.txt";
  const RunResult r = runCommand("script -qec " + shellQuoted(line) + " /dev/null", scratch.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("reference orbit 0/300000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("100%  reference orbit 300000/300000"), std::string::npos) << r.out;
  EXPECT_NE(readText(scratch / "summary.txt").find("perturbation"), std::string::npos);
}

TEST(DeepZoom, AReferenceThatComesBackIsCopiedRoundItsCycle) {
  // The period the MPFR orbit comes back after bit for bit, and whether the deep kernel
  // follows it (attracting cycles only: a Misiurewicz point's repels).
  const struct {
    const char* what;
    DirectView view;
    int64_t period;
    bool follows;
  } cases[] = {
      {"c = -1", directOf("-1", "0", "1e30", 1000, 8, 8), 2, true},
      {"inside the cardioid", directOf("0.24", "0.0001", "1e15", 1000, 8, 8), 1, true},
      {"a period-3 nucleus", directOf(Period3X, Period3Y, "1e20", 1000, 8, 8), 3, true},
      {"c = i", directOf("0", "1", "1e20", 1000, 8, 8), 2, false},
      {"the seahorse valley", directOf(SeahorseX, SeahorseY, "1e20", 1000, 8, 8), 0, false},
      {"the Julia set of -1 from 0.1", juliaOf(directOf("0.1", "0", "1e20", 1000, 8, 8), "-1", "0"), 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderView view = renderViewOf(c.view);
    ReferenceOrbit o;
    ASSERT_TRUE(computeReference(view, referenceBits(view), true, o));
    EXPECT_EQ(o.period, c.period);
    if (o.period > 0) {
      EXPECT_EQ(o.last, 999);
      for (int64_t k = o.cycleStart; k + o.period <= o.last; ++k) {
        const auto i = static_cast<size_t>(k), j = static_cast<size_t>(k + o.period);
        ASSERT_TRUE(o.x[i] == o.x[j] && o.y[i] == o.y[j] && o.fx[i].m == o.fx[j].m && o.fx[i].e == o.fx[j].e &&
                    o.fy[i].m == o.fy[j].m && o.fy[i].e == o.fy[j].e)
            << k;
        if (view.julia) {
          ASSERT_TRUE(o.sx[i] == o.sx[j] && o.sy[i] == o.sy[j]) << k;
        }
      }
    }
    const std::string how = makeDeepKernel(view)->describe();
    EXPECT_EQ(how.find("that attracts") != std::string::npos, c.follows) << how;
  }
  // The edge's margins repeat with it: c = -2 sits on |Z| = 2 from its first index on.
  const RenderView tip = renderViewOf(directOf("-2", "0", "1e30", 100, 8, 8));
  ReferenceOrbit o;
  ASSERT_TRUE(computeReference(tip, referenceBits(tip), false, o));
  EXPECT_GT(o.period, 0);
  ASSERT_EQ(o.edge.size(), 99u);
  for (size_t i = 0; i < o.edge.size(); ++i) EXPECT_EQ(o.edge[i].index, static_cast<int64_t>(i) + 1);
}

TEST(DeepZoom, ACancelledReferenceMakesNoKernel) {
  // A reference that never escapes, 10^7 iterations long, stopped from its first look.
  const RenderView view = renderViewOf(directOf("-1", "0", "1e30", 10000000, 8, 8));
  std::atomic<bool> cancel{true};
  DeepOptions options;
  options.watch.cancel = &cancel;
  int64_t ticks = 0;
  options.watch.tick = [&](int64_t, int64_t) { ++ticks; };
  EXPECT_EQ(makeDeepKernel(view, options), nullptr);
  EXPECT_EQ(ticks, 0);
}

