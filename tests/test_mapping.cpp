// The mapping from pixels to points when a picture is turned: whole quarter turns are the
// unturned picture's pixels transposed and flipped bit for bit on every path, and any other
// angle holds against direct MPFR iteration of the turned points.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/deep.h"
#include "render/mapping.h"
#include "tests/support/deep_view.h"
#include "tests/support/direct.h"

namespace {

// One entry a sample. smooth and distance stay empty unless the kernel wants them, so a reader may
// index them only after asking for them.
struct Found {
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;
};
// Runs the kernel once over all rows. KernelRows holds bare pointers into the vectors of f, so
// each vector gets its full size before its pointer is taken; a later resize could leave the
// kernel writing to freed memory. A 9 x 6 view with 2 x 2 samples needs 9 * 6 * 2 * 2 = 216
// entries.
Found foundBy(const Kernel& kernel, const RenderView& view) {
  const KernelWants wants = kernel.wants();
  Found f;
  f.counts.resize(static_cast<size_t>(view.width) * view.height * wants.samples * wants.samples);
  KernelRows out;
  out.counts = f.counts.data();
  if (wants.smooth) f.smooth.resize(f.counts.size()), out.smooth = f.smooth.data();
  if (wants.distance) f.distance.resize(f.counts.size()), out.distance = f.distance.data();
  kernel.countRows(0, view.height, out);
  return f;
}

DirectView directOf(const char* x, const char* y, const char* zoom, int64_t limit, int32_t w, int32_t h) {
  DirectView v;
  v.x = x, v.y = y, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  return v;
}
// Works on its own copy of the view: x and y remain the centre of the picture, while jx and jy
// give the Julia parameter.
DirectView juliaOf(DirectView v, const char* jx, const char* jy) {
  v.julia = true, v.juliaX = jx, v.juliaY = jy;
  return v;
}

// Kept as text because a double holds only about 16 significant digits, too few to tell
// neighbouring pixels apart at zoom 1e20.
constexpr char SeahorseX[] = "-0.743643887037158704752191506114774";
constexpr char SeahorseY[] = "0.131825904205311970493132056385139";

}  // namespace

TEST(Mapping, TurnsAreDecimalsAndWholeQuarterTurnsAreKnownExactly) {
  // Turns count modulo 360, so -90 gives 3 and 450 gives 1; -1 stands for any angle that is no
  // whole quarter. The last digits must count: read as doubles, 1e-400 would become 0 and
  // 89.99999999999999999999999 would become 90.
  const struct {
    const char* degrees;
    int quarters;
  } cases[] = {
      {"", 0},       {"0", 0},        {"-0", 0},           {"0.000", 0},      {"90", 1},
      {"180.0", 2},  {"270", 3},      {"360", 0},          {"-90", 3},        {"450", 1},
      {"9e1", 1},    {"0.09e3", 1},   {"900e-1", 1},       {"-360000", 0},    {"360000", 0},
      {"45", -1},    {"90.5", -1},    {"1e-400", -1},      {"-0.00001", -1},  {"89.99999999999999999999999", -1},
      {"30", -1},    {"270.0000000000000000000000000000000001", -1},
  };
  for (const auto& c : cases) {
    RenderView view;
    view.rotationDecimal = c.degrees;
    EXPECT_EQ(quarterTurns(view), c.quarters) << c.degrees;
  }
  // Both limits of 360000 degrees are allowed, and exponents may be as small as they like.
  for (const char* good : {"0", "-12.5", "360000", "-360000", "3.6e5", "1e-1000"})
    EXPECT_TRUE(isRotation(good)) << good;
  for (const char* bad : {"", "x", "360000.1", "-360001", "1e7", "nan", "inf", "90,1", " 90"})
    EXPECT_FALSE(isRotation(bad)) << bad;
  EXPECT_FALSE(isRotation(std::string(MaxRotationLength + 1, '1')));
}

// A quarter-turned picture's samples against the unturned picture of the swapped sides:
// sample (R, K) of the turned one (sample rows and columns, N a pixel) is the unturned
// one's (K, HN-1-R) at a quarter turn, (HN-1-R, WN-1-K) at a half, (WN-1-K, R) at three.
TEST(Mapping, QuarterTurnsAreTheUnturnedPictureTransposedAndFlippedOnEveryPath) {
  // Width and height differ in every case, so a mix-up of the two sides cannot pass unseen. Zoom
  // 1e330 lies beyond the largest double, about 1.8e308.
  const struct Case {
    const char* what;
    DirectView view;
    int32_t samples;
    bool vectors;
  } cases[] = {
      {"double path", directOf("-0.75", "0.1", "3", 300, 23, 14), 1, true},
      {"double path, 2 x 2 samples", directOf("-0.75", "0.1", "3", 300, 9, 6), 2, true},
      {"double path, Julia", juliaOf(directOf("0.1", "0", "1", 200, 16, 11), "-0.8", "0.156"), 1, true},
      {"deep, vectors", directOf(SeahorseX, SeahorseY, "1e20", 3000, 21, 12), 1, true},
      {"deep, scalar, 3 x 3 samples", directOf(SeahorseX, SeahorseY, "1e20", 3000, 7, 5), 3, false},
      {"deep, Julia", juliaOf(directOf("0", "1", "1e40", 2000, 15, 10), "0", "1"), 1, true},
      {"deep, past doubles", directOf("0", "1", "1e330", 2000, 12, 9), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeepOptions options;
    options.vectors = c.vectors;
    // All three outputs are asked for, since the comparison below indexes smooth and distance as
    // well as counts.
    options.wants = KernelWants{true, true, c.samples};
    const RenderView unturned = renderViewOf(c.view);
    // The odd quarter turns exchange the sides: a turned picture 23 wide and 14 high is compared
    // with an unturned one 14 wide and 23 high.
    RenderView swapped = unturned;
    std::swap(swapped.width, swapped.height);
    const std::unique_ptr<Kernel> plain = makeKernel(unturned, options), across = makeKernel(swapped, options);
    ASSERT_TRUE(plain && across);
    const Found f0 = foundBy(*plain, unturned), f1 = foundBy(*across, swapped);
    const auto n = static_cast<size_t>(c.samples);
    for (const int turns : {1, 2, 3}) {
      SCOPED_TRACE(turns);
      RenderView turned = unturned;
      turned.rotationDecimal = std::to_string(90 * turns);
      const std::unique_ptr<Kernel> kernel = makeKernel(turned, options);
      ASSERT_TRUE(kernel);
      // A quarter turn must not move the picture to another calculation path, or equal bits could
      // not be expected.
      EXPECT_EQ(kernel->describe(), plain->describe());
      const Found f = foundBy(*kernel, turned);
      // A half turn keeps the sides, so it is held against the plain picture; the other two need
      // the swapped one.
      const Found& from = turns == 2 ? f0 : f1;
      const size_t rowsN = static_cast<size_t>(turned.height) * n, columnsN = static_cast<size_t>(turned.width) * n;
      // Width in pixels of the picture compared with; for the swapped one that is the turned
      // picture's height.
      const size_t fromColumns = static_cast<size_t>(turns == 2 ? turned.width : turned.height);
      size_t differ = 0;
      for (size_t r = 0; r < rowsN; ++r)
        for (size_t k = 0; k < columnsN; ++k) {
          // For 23 x 14 pixels with one sample each, the turned sample (0, 0) comes from (0, 13)
          // at one quarter, (13, 22) at two and (22, 0) at three.
          size_t fr = r, fk = k;
          if (turns == 1) fr = k, fk = rowsN - 1 - r;
          if (turns == 2) fr = rowsN - 1 - r, fk = columnsN - 1 - k;
          if (turns == 3) fr = columnsN - 1 - k, fk = r;
          // Pixels lie row by row, and the n * n samples of a pixel lie together, again row by
          // row. With n = 2 and 9 columns, sample (3, 5) is in pixel 1 * 9 + 2 = 11 and has index
          // (11 * 2 + 1) * 2 + 1 = 47.
          auto at = [n](size_t sr, size_t sk, size_t columns) {
            return ((sr / n * columns + sk / n) * n + sr % n) * n + sk % n;
          };
          const size_t i = at(r, k, static_cast<size_t>(turned.width)), j = at(fr, fk, fromColumns);
          // Floats are compared by their bytes: == would call a NaN different from itself and take
          // -0 for 0.
          differ += f.counts[i] != from.counts[j] ||
                    std::memcmp(&f.smooth[i], &from.smooth[j], sizeof(float)) != 0 ||
                    std::memcmp(&f.distance[i], &from.distance[j], sizeof(float)) != 0;
        }
      EXPECT_EQ(differ, 0u) << "of " << rowsN * columnsN;
    }
  }
}

// Any other angle: sampled pixels against direct iteration of the turned points, 99 in 100.
TEST(Mapping, TurnedPicturesEqualDirectIterationAtSampledPixels) {
  // Cases that name no stretch keep the defaults and test the turn alone.
  const struct Case {
    const char* what;
    DirectView view;
    const char* degrees;
    const char* stretch = "";
    const char* stretchAngle = "";
  } cases[] = {
      {"double path", directOf("-0.7453", "0.1127", "400", 2000, 48, 32), "30"},
      {"double path, Julia", juliaOf(directOf("0", "0", "1.5", 300, 40, 40), "-0.8", "0.156"), "-123.45"},
      {"deep", directOf(SeahorseX, SeahorseY, "1e20", 5000, 48, 36), "33.3333333333333333333333333"},
      {"deep, Julia", juliaOf(directOf("0", "1", "1e40", 5000, 40, 30), "0", "1"), "200"},
      {"deep, past doubles", directOf("0", "1", "1e1000", 3000, 24, 18), "10"},
      {"double path, stretched", directOf("-0.7453", "0.1127", "400", 2000, 48, 32), "0", "3", "30"},
      {"deep, stretched and turned", directOf(SeahorseX, SeahorseY, "1e20", 5000, 40, 30), "-15", "0.25", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirectView direct = c.view;
    direct.rotation = c.degrees;
    direct.stretch = c.stretch, direct.stretchAngle = c.stretchAngle;
    // Made from the same DirectView that directCount reads, so both sides get the same turn and
    // stretch.
    const RenderView view = renderViewOf(direct);
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    ASSERT_TRUE(kernel);
    const Found f = foundBy(*kernel, view);
    int equal = 0, tried = 0;
    std::string differences;
    // Takes every third row and column, with the first column moving through 0, 1, 2 from one
    // sampled row to the next, so that the samples do not line up in columns. A 48 x 32 picture
    // gives 11 * 16 = 176 of them.
    for (int32_t r = 0; r < view.height; r += 3)
      for (int32_t k = (r / 3) % 3; k < view.width; k += 3, ++tried) {
        const int64_t count = directCount(direct, r, k, directBits(direct));
        // This index holds for one sample a pixel.
        const uint32_t found = f.counts[static_cast<size_t>(r) * view.width + k];
        if (found == count) {
          ++equal;
        } else if (differences.size() < 300) {
          differences += " (" + std::to_string(r) + "," + std::to_string(k) + "): " + std::to_string(found) +
                         " not " + std::to_string(count) + ";";
        }
      }
    // In whole numbers, 176 samples need 175 equal, while the 48 of the 24 x 18 picture must all
    // be equal.
    EXPECT_GE(equal * 100, tried * 99) << equal << " of " << tried << differences;
  }
}

// The exact point of a place is the mapping's: unturned, centre + (r - H/2) step, which the
// points by repeated addition meet to within their rounding.
TEST(Mapping, ThePointOfAPlaceIsThePinnedMappingsUnturned) {
  RenderView view;
  setViewValue(view, ViewValue::CentreX, "-0.5");
  setViewValue(view, ViewValue::CentreY, "0.25");
  setViewValue(view, ViewValue::Zoom, "2");
  view.width = 40, view.height = 30;
  mpfr_t x, y;
  mpfr_init2(x, 200), mpfr_init2(y, 200);
  const RenderPoints points = mapView(view);
  // Two opposite corners, the centre (15, 20) of the 30 rows and 40 columns, where the point is
  // (-0.5, 0.25) itself, and one place between.
  for (const auto& [r, k] : {std::pair{0, 0}, std::pair{29, 39}, std::pair{15, 20}, std::pair{7, 33}}) {
    pointAt(view, r, k, 200, x, y);
    // Unturned, the row alone gives the real part and the column alone the imaginary part, hence
    // one list for each.
    EXPECT_NEAR(mpfr_get_d(x, MPFR_RNDN), points.rowX[static_cast<size_t>(r)], 1e-14) << r;
    EXPECT_NEAR(mpfr_get_d(y, MPFR_RNDN), points.columnY[static_cast<size_t>(k)], 1e-14) << k;
  }
  // A quarter turn: the real axis runs across, the imaginary axis up.
  view.rotationDecimal = "90";
  mpfr_t x2, y2;
  mpfr_init2(x2, 200), mpfr_init2(y2, 200);
  pointAt(view, 10, 10, 200, x, y);
  pointAt(view, 10, 11, 200, x2, y2);
  // One column to the right raises the real part and leaves the imaginary part exactly equal; a
  // cosine of 90 degrees rounded to something other than 0 would show here.
  EXPECT_GT(mpfr_cmp(x2, x), 0);
  EXPECT_EQ(mpfr_cmp(y2, y), 0);
  // One row up: now only the imaginary part may grow.
  pointAt(view, 9, 10, 200, x2, y2);
  EXPECT_GT(mpfr_cmp(y2, y), 0);
  EXPECT_EQ(mpfr_cmp(x2, x), 0);
  // MPFR numbers must be cleared by hand. The checks above are EXPECT, which carry on after a
  // failure, so this line is still reached.
  for (mpfr_t* v : {&x, &y, &x2, &y2}) mpfr_clear(*v);
}
