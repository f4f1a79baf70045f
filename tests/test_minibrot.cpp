// Finding minibrots: periods by atom domains, nuclei by Newton's method, the framing view,
// checked against known nuclei and against direct MPFR iteration written here (z_p of the
// nucleus is 0 and no shorter q brings z back to 0).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "render/decimal.h"
#include "render/minibrot.h"
#include "render/view.h"

namespace {

constexpr char SeahorseX[] = "-0.743643887037158704752191506114774";
constexpr char SeahorseY[] = "0.131825904205311970493132056385139";

// log2 |z_n| of c's orbit for n = 1 .. p at bits, by plain iteration.
std::vector<double> log2Orbit(const std::string& x, const std::string& y, int64_t p, long bits) {
  mpfr_t cx, cy, zx, zy, t, u;
  for (mpfr_ptr v : {cx, cy, zx, zy, t, u}) mpfr_init2(v, bits);
  mpfr_set_str(cx, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(cy, y.c_str(), 10, MPFR_RNDN);
  mpfr_set_zero(zx, 1), mpfr_set_zero(zy, 1);
  std::vector<double> out;
  for (int64_t n = 1; n <= p; ++n) {
    mpfr_mul(t, zx, zx, MPFR_RNDN);
    mpfr_mul(u, zy, zy, MPFR_RNDN);
    mpfr_sub(t, t, u, MPFR_RNDN);
    mpfr_mul(u, zx, zy, MPFR_RNDN);
    mpfr_mul_ui(u, u, 2, MPFR_RNDN);
    mpfr_add(zy, u, cy, MPFR_RNDN);
    mpfr_add(zx, t, cx, MPFR_RNDN);
    mpfr_hypot(t, zx, zy, MPFR_RNDN);
    if (mpfr_zero_p(t)) {
      out.push_back(-1e9);
    } else {
      long e = 0;
      const double d = mpfr_get_d_2exp(&e, t, MPFR_RNDN);
      out.push_back(std::log2(d) + static_cast<double>(e));
    }
  }
  for (mpfr_ptr v : {cx, cy, zx, zy, t, u}) mpfr_clear(v);
  return out;
}

// |a - b| of two decimals as log2, at bits.
double log2Apart(const std::string& a, const std::string& b, long bits) {
  mpfr_t x, y;
  mpfr_init2(x, bits), mpfr_init2(y, bits);
  mpfr_set_str(x, a.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(y, b.c_str(), 10, MPFR_RNDN);
  mpfr_sub(x, x, y, MPFR_RNDN);
  double out = -1e9;
  if (!mpfr_zero_p(x)) {
    long e = 0;
    out = std::log2(std::fabs(mpfr_get_d_2exp(&e, x, MPFR_RNDN))) + static_cast<double>(e);
  }
  mpfr_clear(x), mpfr_clear(y);
  return out;
}

// The nucleus is a root of z_p to its precision (checked at more bits than it was found at),
// and p is its least period: every earlier |z_q| stays far above that.
void expectNucleus(const Minibrot& m) {
  SCOPED_TRACE("period " + std::to_string(m.period) + " at " + m.x + ", " + m.y);
  ASSERT_TRUE(isDecimal(m.x) && isDecimal(m.y) && isDecimal(m.size));
  const std::vector<double> orbit = log2Orbit(m.x, m.y, m.period, m.bits + 64);
  EXPECT_LT(orbit.back(), -0.5 * static_cast<double>(m.bits)) << "z_p is not 0";
  for (int64_t q = 1; q < m.period; ++q)
    if (orbit[static_cast<size_t>(q - 1)] < -0.25 * static_cast<double>(m.bits))
      ADD_FAILURE() << "z_" << q << " is 0 too: the period is not the least";
}

TEST(Minibrot, NewtonReachesTheKnownNuclei) {
  struct Case {
    const char *startX, *startY;
    int64_t period;
    const char *x, *y;
  } cases[] = {
      {"0.1", "0.05", 1, "0", "0"},
      {"-1.1", "0.02", 2, "-1", "0"},
      {"-1.76", "0.001", 3, "-1.7548776662466927", "0"},
      {"-0.12", "0.74", 3, "-0.1225611668766536", "0.7448617666197442"},
      {"-1.94", "0.0001", 4, "-1.9407998065294848", "0"},
      {"-0.16", "1.04", 4, "-0.156520166833755", "1.032247108922832"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("from ") + c.startX + ", " + c.startY);
    const auto m = minibrotNucleus(c.startX, c.startY, c.period, 128);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->period, c.period);
    // The known values to their 16 digits.
    EXPECT_LT(log2Apart(m->x, c.x, 256), -50) << m->x;
    EXPECT_LT(log2Apart(m->y, c.y, 256), -50) << m->y;
    expectNucleus(*m);
  }
}

TEST(Minibrot, SizeAndTurnPlaceTheCopy) {
  // The whole set is its own copy; the period-3 island's cusp is the root -7/4, which the
  // copy's cusp w = 1/4 must land on, unturned (its antenna points to -2 as the set's does).
  const auto one = minibrotNucleus("0.01", "0", 1, 96);
  ASSERT_TRUE(one);
  EXPECT_NEAR(*nearestDouble(one->size), 1.0, 1e-12);
  EXPECT_NEAR(one->angle, 0.0, 1e-12);
  const auto three = minibrotNucleus("-1.75", "0", 3, 96);
  ASSERT_TRUE(three);
  const double size = *nearestDouble(three->size), x = *nearestDouble(three->x);
  EXPECT_NEAR(three->angle, 0.0, 1e-9);
  EXPECT_NEAR(x + size * 0.25, -1.75, 0.1 * size);
}

TEST(Minibrot, ADeepNucleusToItsLastDigits) {
  // The period-16014 minibrot 3.7e-33 from the seahorse point, known to 110 digits.
  const std::string knownX =
      "-0.74364388703715870475219150611477234432995829545907507090396341297618888627486868036392474669858948423116"
      "657582";
  const std::string knownY =
      "0.13182590420531197049313205638513570204655336574807139072088225757117038874916896326970902043411044040017"
      "568052";
  const auto m = minibrotNucleus(SeahorseX, SeahorseY, 16014, 400);
  ASSERT_TRUE(m);
  EXPECT_LT(log2Apart(m->x, knownX, 512), -330);
  EXPECT_LT(log2Apart(m->y, knownY, 512), -330);
  const double size = *nearestDouble(m->size);
  EXPECT_GT(size, 1e-34);
  EXPECT_LT(size, 1e-32);
  expectNucleus(*m);
}

TEST(Minibrot, AtomDomainsGiveThePeriods) {
  // c in the main cardioid: |z| shrinks on and on towards its fixed point; at a nucleus the
  // orbit comes back to 0 at its period and the scan stops there.
  const auto atZero = atomPeriods("0", "0", 100, 96);
  ASSERT_TRUE(atZero);
  EXPECT_EQ(*atZero, std::vector<int64_t>{1});
  const auto atThree = atomPeriods("-1.754877666246692760049508896358528", "0", 100, 128);
  ASSERT_TRUE(atThree);
  EXPECT_EQ(atThree->back(), 3);
  // Outside the set the scan ends at the escape.
  const auto outside = atomPeriods("1", "1", 100, 96);
  ASSERT_TRUE(outside);
  EXPECT_EQ(*outside, std::vector<int64_t>{1});
}

RenderView viewAt(const std::string& x, const std::string& y, const std::string& zoom, int32_t limit) {
  RenderView view;
  view.width = 320, view.height = 180, view.limit = limit;
  setViewValue(view, ViewValue::CentreX, x);
  setViewValue(view, ViewValue::CentreY, y);
  setViewValue(view, ViewValue::Zoom, zoom);
  return view;
}

double log2ZoomOf(const RenderView& view) { return std::log2(10.0) * decimalMagnitude(decimalOf(view, ViewValue::Zoom)); }

TEST(Minibrot, ViewsOfTheSeahorseValleyFindOneAndThenOneInside) {
  for (const char* zoom : {"1e3", "1e9", "1e20"}) {
    SCOPED_TRACE(std::string("zoom ") + zoom);
    const RenderView view = viewAt(SeahorseX, SeahorseY, zoom, 1000);
    std::string reason;
    const auto m = findMinibrot(view, reason);
    ASSERT_TRUE(m) << reason;
    expectNucleus(*m);
    // In the view, smaller than it, and framed deeper.
    const double half = std::log2(2.16) - log2ZoomOf(view);
    EXPECT_LT(log2Apart(m->x, SeahorseX, m->bits), half);
    EXPECT_LT(log2Apart(m->y, SeahorseY, m->bits), half);
    const RenderView framed = viewOfMinibrot(view, *m);
    EXPECT_EQ(framed.centreXDecimal, m->x);
    EXPECT_GT(log2ZoomOf(framed), log2ZoomOf(view));
    EXPECT_GE(framed.limit, 64 * m->period);
    EXPECT_EQ(framed.width, view.width);
    // Again from the framed view: deeper, a higher period, in that view.
    const auto inside = findMinibrot(framed, reason);
    ASSERT_TRUE(inside) << reason;
    expectNucleus(*inside);
    EXPECT_GT(inside->period, m->period);
    EXPECT_LT(*nearestDouble(inside->size), *nearestDouble(m->size));
    const double framedHalf = std::log2(2.16) - log2ZoomOf(framed);
    EXPECT_LT(log2Apart(inside->x, m->x, inside->bits), framedHalf);
    EXPECT_LT(log2Apart(inside->y, m->y, inside->bits), framedHalf);
  }
}

TEST(Minibrot, RefusedWithOneLine) {
  std::string reason;
  RenderView julia = viewAt("0", "0", "1", 100);
  julia.julia = true;
  EXPECT_FALSE(findMinibrot(julia, reason));
  EXPECT_NE(reason.find("Julia"), std::string::npos) << reason;
  RenderView ship = viewAt("-1.75", "0.03", "10", 100);
  ship.formula = *formulaOf("burning-ship");
  EXPECT_FALSE(findMinibrot(ship, reason));
  EXPECT_EQ(reason, "minibrots are found for the Mandelbrot set's z^2 + c, not burning-ship");
  // Far outside the set nothing is near.
  EXPECT_FALSE(findMinibrot(viewAt("30", "30", "1e6", 100), reason));
  EXPECT_EQ(reason, "no minibrot found near this view");
  // A search stopped before it starts.
  std::atomic<bool> stop{true};
  EXPECT_FALSE(findMinibrot(viewAt(SeahorseX, SeahorseY, "1e9", 1000), reason, MinibrotWatch{&stop}));
  EXPECT_EQ(reason, "the search was stopped");
  // Nothing for a start Newton cannot leave: not a decimal, period 0.
  EXPECT_FALSE(minibrotNucleus("x", "0", 3, 64));
  EXPECT_FALSE(minibrotNucleus("0", "0", 0, 64));
}

}  // namespace
