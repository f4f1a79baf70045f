// The formulas beyond z^2 + c: their names, every formula's pictures against direct MPFR
// iteration of that formula (written for the tests, tests/support/direct.cpp), the vector
// loop against the scalar loop on every instruction set, and a golden picture of each.
#include <gtest/gtest.h>
#include <hwy/targets.h>
#include <mpfr.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/deep.h"
#include "render/kernel.h"
#include "tests/support/deep_view.h"
#include "tests/support/direct.h"
#include "tests/support/golden.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

struct Named {
  const char* name;  // as --formula takes it
  const char* direct;
  int power;
};
constexpr Named Formulas[] = {
    {"mandelbrot", "mandelbrot", 2},     {"multibrot:3", "multibrot", 3}, {"multibrot:5", "multibrot", 5},
    {"multibrot:8", "multibrot", 8},     {"burning-ship", "burning-ship", 2}, {"tricorn", "tricorn", 2},
    {"celtic", "celtic", 2},             {"buffalo", "buffalo", 2},
    {"perpendicular-burning-ship", "perpendicular-burning-ship", 2},
};

DirectView directOf(const char* x, const char* y, const char* zoom, int64_t limit, int32_t w, int32_t h,
                    const Named& f) {
  DirectView v;
  v.x = x, v.y = y, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  v.formula = f.direct, v.power = f.power;
  return v;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

struct Found {
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;
  bool operator==(const Found& o) const {
    return counts == o.counts && sameBits(smooth, o.smooth) && sameBits(distance, o.distance);
  }
};

Found foundBy(void (*rowsOf)(const RenderView&, const KernelWants&, const RenderPoints&, int32_t, int32_t,
                             const KernelRows&),
              const RenderView& view, const KernelWants& wants) {
  const size_t n = static_cast<size_t>(view.width) * view.height * wants.samples * wants.samples;
  Found f;
  f.counts.resize(n);
  KernelRows out;
  out.counts = f.counts.data();
  if (wants.smooth) f.smooth.resize(n), out.smooth = f.smooth.data();
  if (wants.distance) f.distance.resize(n), out.distance = f.distance.data();
  const RenderPoints points = mapSamples(view, wants.samples);
  const int32_t half = view.height / 2;
  rowsOf(view, wants, points, 0, half, out);
  KernelRows rest = out;
  const size_t done = static_cast<size_t>(half) * view.width * wants.samples * wants.samples;
  rest.counts += done;
  if (rest.smooth != nullptr) rest.smooth += done;
  if (rest.distance != nullptr) rest.distance += done;
  rowsOf(view, wants, points, half, view.height - half, rest);
  return f;
}

// Counts, smooth values and distances at every third pixel against direct iteration: 99 in
// 100 counts equal, and the smooth values of the equal ones within 1e-3 (a float's and the
// grid logarithm's rounding), their distances within 1e-3 of direct iteration's, as the
// README has them. The samples that escaped with equal counts, where there are distances.
int expectDirect(const DirectView& direct, const Kernel& kernel) {
  const RenderView view = renderViewOf(direct);
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  std::vector<float> smooth(counts.size()), distance(counts.size());
  KernelRows out;
  out.counts = counts.data();
  if (kernel.wants().smooth) out.smooth = smooth.data();
  if (kernel.wants().distance) out.distance = distance.data();
  kernel.countRows(0, view.height, out);
  int equal = 0, tried = 0, smoothFar = 0, distanceFar = 0, escaped = 0;
  std::string differences;
  for (int32_t r = 0; r < view.height; r += 2)
    for (int32_t k = (r / 2) % 3; k < view.width; k += 3, ++tried) {
      const size_t i = static_cast<size_t>(r) * view.width + k;
      const DirectSample s = directSample(direct, r, k, directBits(direct));
      if (counts[i] != s.count) {
        if (differences.size() < 300)
          differences += " (" + std::to_string(r) + "," + std::to_string(k) + "): " + std::to_string(counts[i]) +
                         " not " + std::to_string(s.count) + ";";
        continue;
      }
      ++equal;
      escaped += s.count < direct.limit;
      if (out.smooth != nullptr && std::fabs(smooth[i] - s.smooth) > 1e-3) ++smoothFar;
      if (out.distance != nullptr && !(std::fabs(distance[i] - s.distance) <= 1e-3 * s.distance)) {
        if (distanceFar++ < 4)
          differences += " distance at (" + std::to_string(r) + "," + std::to_string(k) +
                         "): " + std::to_string(distance[i]) + " not " + std::to_string(s.distance) + ";";
      }
    }
  EXPECT_GE(equal * 100, tried * 99) << equal << " of " << tried << differences;
  EXPECT_LE(smoothFar * 100, tried) << smoothFar << " smooth values far from direct iteration's";
  EXPECT_LE(distanceFar * 100, tried) << distanceFar << " distances far from direct iteration's" << differences;
  return escaped;
}

}  // namespace

TEST(Formulas, NamesReadBackAndNothingElseIsOne) {
  for (const Named& f : Formulas) {
    const auto formula = formulaOf(f.name);
    ASSERT_TRUE(formula) << f.name;
    EXPECT_EQ(nameOf(*formula), f.name);
    EXPECT_EQ(formula->power, f.power);
  }
  EXPECT_EQ(formulaOf("mandelbrot"), Formula{});
  for (const char* bad : {"", "Mandelbrot", "multibrot", "multibrot:", "multibrot:2", "multibrot:9", "multibrot:03x",
                          "multibrot:-3", "burning-ship:2", "tricorn ", "ship", "celtic:", "mandelbrot:2"})
    EXPECT_FALSE(formulaOf(bad)) << bad;
}

// Each formula and its Julia sets on the double path: the whole set, and a place nearer
// its edge where the orbits are long. The limits stay modest: the absolute values fold the
// plane, and near the edge of a burning ship an orbit of a few hundred updates in doubles
// parts from the exact one (the same counts as plain double iteration, not as MPFR's).
TEST(Formulas, EveryFormulaEqualsDirectIterationOfItself) {
  for (const Named& f : Formulas) {
    SCOPED_TRACE(f.name);
    DirectView whole = directOf("-0.4", "0", "0.8", 100, 48, 32, f);
    DirectView nearer = directOf("-0.45", "0.55", "12", 250, 40, 30, f);
    DirectView julia = directOf("0", "0", "0.7", 300, 40, 40, f);
    julia.julia = true, julia.juliaX = "-0.62", julia.juliaY = "0.31";
    int escaped = 0;
    for (const DirectView* v : {&whole, &nearer, &julia}) {
      const RenderView view = renderViewOf(*v);
      DeepOptions options;
      options.wants.smooth = options.wants.distance = true;
      const std::unique_ptr<Kernel> kernel = makeKernel(view, options);
      ASSERT_TRUE(kernel);
      ASSERT_TRUE(kernel->wants().distance);
      escaped += expectDirect(*v, *kernel);
    }
    // Enough escape that the distances were looked at.
    EXPECT_GE(escaped, 300);
  }
}

TEST(Formulas, EveryInstructionSetGivesTheScalarLoopsResults) {
  std::vector<std::string> tried;
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    tried.push_back(simdTargetName());
    for (const Named& f : Formulas) {
      SCOPED_TRACE(std::string(f.name) + ", " + tried.back());
      for (const bool julia : {false, true}) {
        RenderView view = renderViewOf(directOf("-0.4", "0.1", "1.1", 400, 37, 23, f));
        view.julia = julia, view.juliaX = -0.62, view.juliaY = 0.31;
        for (const KernelWants& wants :
             {KernelWants{false, false, 1}, KernelWants{true, false, 2}, KernelWants{true, true, 1}}) {
          const Found expected = foundBy(scalarRows, view, wants);
          EXPECT_TRUE(foundBy(simdRows, view, wants) == expected) << (julia ? "Julia" : "") << wants.samples;
          // The exact short-cut for cycles leaves every count as it was.
          if (wants.samples == 1) {
            std::vector<uint32_t> brute(expected.counts.size());
            bruteForceCounts(view, mapView(view), 0, view.height, brute.data());
            EXPECT_TRUE(brute == expected.counts);
          }
        }
      }
    }
  }
  hwy::SetSupportedTargetsForTest(0);
  EXPECT_GE(tried.size(), 2u);
}

// A picture of each formula kept in tests/golden, looked at before it was kept; the turn
// makes the real axis run across and the imaginary axis up, as they are usually drawn.
TEST(Formulas, EachFormulaIsItsGoldenPicture) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const struct {
    const char* golden;
    const char* options;
  } cases[] = {
      {"formula_multibrot", "--formula multibrot:4 --centre -0.1,0 --zoom 1.4 --limit 200"},
      {"formula_burning_ship", "--formula burning-ship --centre -1.762,-0.028 --zoom 20 --limit 300"},
      {"formula_tricorn", "--formula tricorn --centre -0.3,0 --zoom 1.4 --limit 200"},
      {"formula_celtic", "--formula celtic --centre -0.4,0 --zoom 1.4 --limit 200"},
      {"formula_buffalo", "--formula buffalo --centre -0.5,0 --zoom 1.4 --limit 200"},
      {"formula_perpendicular_burning_ship", "--formula perpendicular-burning-ship --centre -0.5,0 --zoom 1.4 --limit 200"},
      {"formula_burning_ship_julia", "--formula burning-ship --julia -0.75,-0.35 --zoom 1.2 --limit 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = std::string(KELP_TESTS_DIR) + "/golden/" + c.golden + ".png";
    const std::string name = std::string(c.golden) + ".png";
    const RunResult r = runCommand(std::string("'") + KELP_RENDER_EXE + "' " + c.options +
                                       " --rotate 90 --size 96x64 --colouring smooth --palette ember"
                                       " --palette-scale 10 -q -o " + name,
                                   dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const PngPicture png = readPng(dir + "/" + name);
    ASSERT_TRUE(png.ok);
    if (updatingGoldenFiles()) {
      fs::copy_file(dir + "/" + name, golden, fs::copy_options::overwrite_existing);
      continue;
    }
    const PngPicture expected = readPng(golden);
    ASSERT_TRUE(expected.ok) << golden << " is missing (KELP_UPDATE_GOLDEN=1 makes it)";
    EXPECT_TRUE(expected.pixels == png.pixels) << "differs from " << golden << "; the new one is in " << dir;
  }
}

namespace {

// A point within 2^-bits of the edge of the formula's set of count `limit`: bisection on
// the segment from -0.1 (inside every formula's set) to -0.1 + 1.5i (outside), by direct
// iteration of a one-pixel view far deeper than the bits, with two bits an update to spare
// (an orbit on the edge loses about one an update).
std::string edgePoint(const Named& f, int64_t limit, long bits) {
  mpfr_t in, out, mid;
  mpfr_inits2(bits + 16, in, out, mid, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ui(in, 0, MPFR_RNDN);
  mpfr_set_d(out, 1.5, MPFR_RNDN);
  DirectView v = directOf("-0.1", "0", "1e4000", limit, 1, 1, f);
  char* text = nullptr;
  for (long i = 0; i < bits; ++i) {
    mpfr_add(mid, in, out, MPFR_RNDN);
    mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
    mpfr_asprintf(&text, "%.*Re", static_cast<int>(bits / 3 + 10), mid);
    v.y = text;
    mpfr_free_str(text);
    // The pixel lies half a step of 1e-4000 from the centre: nothing at these bits.
    if (directCount(v, 0, 0, bits + 2 * limit + 64) >= limit)
      mpfr_set(in, mid, MPFR_RNDN);
    else
      mpfr_set(out, mid, MPFR_RNDN);
  }
  const std::string y = v.y;
  mpfr_clears(in, out, mid, static_cast<mpfr_ptr>(nullptr));
  return y;
}

}  // namespace

// Each formula past doubles, Mandelbrot and Julia, against direct iteration of that formula:
// views centred within a few pixels of the edge of the set of their limit, at 1e50, 1e300
// and 1e1000 (past doubles' range, where the differences carry exponents of their own).
TEST(Formulas, EveryFormulaIsDrawnDeepAsDirectIterationDrawsIt) {
  const struct Depth {
    const char* zoom;
    long bits;
    int64_t limit;
  } depths[] = {{"1e50", 190, 150}, {"1e300", 1010, 100}, {"1e1000", 3340, 50}};
  for (const Named& f : Formulas) {
    if (std::string(f.name) == "mandelbrot") continue;  // tests/test_deep.cpp's
    for (const Depth& depth : depths) {
      SCOPED_TRACE(std::string(f.name) + " at " + depth.zoom);
      const std::string y = edgePoint(f, depth.limit, depth.bits);
      DirectView plain = directOf("-0.1", y.c_str(), depth.zoom, depth.limit, 16, 12, f);
      DirectView julia = directOf("-0.1", y.c_str(), depth.zoom, depth.limit, 12, 8, f);
      // The Julia set of the edge point itself, about that point: z_0 there has c's orbit but one.
      julia.julia = true, julia.juliaX = "-0.1", julia.juliaY = y;
      for (const DirectView* v : {&plain, &julia}) {
        const RenderView view = renderViewOf(*v);
        ASSERT_TRUE(drawsDeep(view));
        DeepOptions options;
        options.wants.smooth = true;
        const std::unique_ptr<Kernel> kernel = makeKernel(view, options);
        ASSERT_TRUE(kernel);
        EXPECT_NE(kernel->describe().find("perturbation of " + std::string(f.name)), std::string::npos)
            << kernel->describe();
        expectDirect(*v, *kernel);
      }
    }
  }
}

// The distance of each formula past doubles against direct iteration's, on views where the
// set's edge runs through the picture (the edge points above are the edges of a limit's
// set, billions of pixels from the set itself): the Julia set of c = 0, which is the unit
// circle for every formula (each keeps |z|^2 of z^2), about the point e^i (whose tangent
// meets no other pixel, as 0.6 + 0.8i's would, where rounding decides); and the
// tip of each set on the real axis, where the orbit of c lands on a repelling fixed point
// (-2 for the formulas that are z^2 + c there, -2^(1/7) for z^8 + c), pixels off the axis
// crossing its folds at every update. Left of -2 a pixel escapes at once and its few
// finishing steps end near 2, too soon for a distance: that view starts a step right of it. At 1e300 the differences carry exponents and the
// derivative is made plain again for the finishing steps; at 1e1000 it stays scaled.
TEST(Formulas, EveryFormulaFindsDirectIterationsDistancesDeep) {
  // The tip of z^8 + c: c^7 = -2, so c -> c^8 + c = -c, a fixed point.
  mpfr_t tip;
  mpfr_init2(tip, 3500);
  char* text = nullptr;
  auto decimal = [&] {
    mpfr_asprintf(&text, "%.1050Re", tip);
    const std::string d = text;
    mpfr_free_str(text);
    return d;
  };
  mpfr_set_si(tip, 2, MPFR_RNDN);
  mpfr_rootn_ui(tip, tip, 7, MPFR_RNDN);
  mpfr_neg(tip, tip, MPFR_RNDN);
  const std::string tip8 = decimal();
  mpfr_t sine;
  mpfr_init2(sine, 3500);
  mpfr_set_ui(tip, 1, MPFR_RNDN);
  mpfr_sin_cos(sine, tip, tip, MPFR_RNDN);
  const std::string cosine = decimal();
  mpfr_swap(sine, tip);
  const std::string sineOne = decimal();
  mpfr_clear(sine);
  // The top row 5 steps (0.72 / zoom at 8 x 6) right of -2: -2 + 3.6 / zoom.
  auto rightOfTwo = [&](const char* zoom) {
    mpfr_set_str(tip, zoom, 10, MPFR_RNDN);
    mpfr_ui_div(tip, 36, tip, MPFR_RNDN);
    mpfr_div_ui(tip, tip, 10, MPFR_RNDN);
    mpfr_sub_ui(tip, tip, 2, MPFR_RNDN);
    return decimal();
  };
  const struct Depth {
    const char* zoom;
    int64_t circleLimit, tipLimit;  // a step of 1e-z escapes the circle after 3.3 z updates, the tip 1.7 z
  } depths[] = {{"1e50", 250, 150}, {"1e300", 1100, 600}, {"1e1000", 3500, 1800}};
  int views = 0;
  std::vector<std::string> right;
  for (const Depth& depth : depths) right.push_back(rightOfTwo(depth.zoom));
  mpfr_clear(tip);
  for (const Named& f : Formulas) {
    if (std::string(f.name) == "mandelbrot") continue;  // tests/test_deep.cpp's
    for (size_t d = 0; d < std::size(depths); ++d) {
      const Depth& depth = depths[d];
      SCOPED_TRACE(std::string(f.name) + " at " + depth.zoom);
      DirectView circle = directOf(cosine.c_str(), sineOne.c_str(), depth.zoom, depth.circleLimit, 12, 8, f);
      circle.julia = true, circle.juliaX = "0", circle.juliaY = "0";
      const bool odd = f.power == 3 || f.power == 5;  // no tip on the real axis
      DirectView atTip = directOf(f.power == 8 ? tip8.c_str() : right[d].c_str(), "0", depth.zoom, depth.tipLimit, 8, 6, f);
      std::vector<const DirectView*> cases{&circle};
      if (!odd) cases.push_back(&atTip);
      for (const DirectView* v : cases) {
        const RenderView view = renderViewOf(*v);
        ASSERT_TRUE(drawsDeep(view));
        DeepOptions options;
        options.wants.distance = true;
        const std::unique_ptr<Kernel> kernel = makeKernel(view, options);
        ASSERT_TRUE(kernel);
        EXPECT_GE(expectDirect(*v, *kernel), 5) << (v->julia ? "circle" : "tip");
        ++views;
      }
    }
  }
  EXPECT_EQ(views, 3 * (8 + 6));
}
