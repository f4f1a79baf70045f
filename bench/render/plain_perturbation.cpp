// Deliberately plain: the published perturbation loop with rebasing and nothing more.
#include "bench/render/plain_perturbation.h"

#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "render/floatexp.h"  // the number type alone, for views deeper than doubles

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Complex arithmetic on doubles or on FloatExp with the same spelling.
double toD(double d) { return d; }
double toD(const FloatExp& f) { return toDouble(f); }
// Left without a general body: only the two specialisations below give a value, so a third number
// type for pixel needs its own.
template <typename T>
T fromD(double d);
template <>
double fromD<double>(double d) {
  return d;
}
template <>
FloatExp fromD<FloatExp>(double d) {
  return toFloatExp(d);
}
bool below(double a, double b) { return a < b; }
bool below(const FloatExp& a, const FloatExp& b) { return lessPositive(a, b); }

// The reference's values from zero on, the same doubles in both spellings, so that pixel can index
// either pair. last is the highest valid index.
struct Orbit {
  std::vector<double> x, y;
  std::vector<FloatExp> fx, fy;
  int64_t last = 0;
};

// Iterates the centre at the given precision and rounds only the stored copies to double. The
// limit must be at least 1, or the orbit is empty and pixel has no element 0 to read.
Orbit referenceOf(const DirectView& v, long bits) {
  mpfr_t x, y, cx, cy, xx, yy, t;
  for (mpfr_t* p : {&x, &y, &cx, &cy, &xx, &yy, &t}) mpfr_init2(*p, bits);
  mpfr_set_str(cx, v.x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(cy, v.y.c_str(), 10, MPFR_RNDN);
  mpfr_set_zero(x, 1), mpfr_set_zero(y, 1);
  Orbit o;
  for (int64_t n = 0; n < v.limit; ++n) {
    // Stored before the escape test, so the first value beyond radius 2 is kept as the orbit's
    // last.
    o.x.push_back(mpfr_get_d(x, MPFR_RNDN)), o.y.push_back(mpfr_get_d(y, MPFR_RNDN));
    o.fx.push_back(toFloatExp(o.x.back())), o.fy.push_back(toFloatExp(o.y.back()));
    mpfr_sqr(xx, x, MPFR_RNDN);
    mpfr_sqr(yy, y, MPFR_RNDN);
    mpfr_add(t, xx, yy, MPFR_RNDN);
    if (mpfr_cmp_ui(t, 4) > 0) break;
    // The product needs the old x and y, so it is taken before either is overwritten; xx and yy
    // already hold their squares.
    mpfr_mul(t, x, y, MPFR_RNDN);
    mpfr_mul_2ui(t, t, 1, MPFR_RNDN);
    mpfr_add(y, t, cy, MPFR_RNDN);
    mpfr_sub(x, xx, yy, MPFR_RNDN);
    mpfr_add(x, x, cx, MPFR_RNDN);
  }
  o.last = static_cast<int64_t>(o.x.size()) - 1;
  for (mpfr_t* p : {&x, &y, &cx, &cy, &xx, &yy, &t}) mpfr_clear(*p);
  return o;
}

// The count starts at 1 for z = 0: c = 3 escapes after one update and gives 2, and a point that
// stays inside gives the limit after limit - 1 updates.
template <typename T>
uint32_t pixel(const Orbit& o, const T* zx, const T* zy, T dcx, T dcy, int64_t limit) {
  T dx = fromD<T>(0.0), dy = fromD<T>(0.0);
  int64_t m = 0, count = 1;
  for (;;) {
    const T x = zx[m] + dx, y = zy[m] + dy;
    const double xd = toD(x), yd = toD(y);
    if (xd * xd + yd * yd > 4.0 || count >= limit) break;
    // The reference starts at zero, so the full value can serve as the new difference at index 0.
    // Testing for the last index here also keeps ++m within the arrays.
    if (m == o.last || below(x * x + y * y, dx * dx + dy * dy)) dx = x, dy = y, m = 0;
    // With Z the reference and d the difference, the next d is (2Z + d)d + dc; Z squared cancels
    // out and is never formed.
    const T ax = (zx[m] + zx[m]) + dx, ay = (zy[m] + zy[m]) + dy;
    const T nx = (ax * dx - ay * dy) + dcx;
    dy = (ax * dy + ay * dx) + dcy;
    dx = nx;
    ++m, ++count;
  }
  return static_cast<uint32_t>(count);
}

}  // namespace

std::vector<uint32_t> plainPerturbation(const DirectView& v, int threads, PlainTimes& times) {
  mpfr_t z, step, t;
  const long bits = directBits(v) - 200 + 64;
  mpfr_init2(z, 64), mpfr_init2(step, bits), mpfr_init2(t, bits);
  mpfr_set_str(z, v.zoom.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(step, "0.024", 10, MPFR_RNDN);
  mpfr_div(step, step, z, MPFR_RNDN);
  // 0.024 * 180 = 4.32 is the shorter side's span at zoom 1; at zoom 100 and 1800 pixels a step is
  // 0.0432 / 1800 = 0.000024.
  mpfr_mul_ui(step, step, 180, MPFR_RNDN);
  mpfr_div_ui(step, step, static_cast<unsigned long>(std::min(v.width, v.height)), MPFR_RNDN);
  long e = 0;
  const double mantissa = mpfr_get_d_2exp(&e, step, MPFR_RNDN);
  // MPFR's mantissa lies in [0.5, 1), so doubling it and lowering the exponent by one keeps the
  // value.
  const FloatExp fstep = floatexp::normalised(2.0 * mantissa, e - 1);
  // Switches before steps near 2^-1022, the smallest normal double.
  const bool exponents = e < -900;
  for (mpfr_t* p : {&z, &step, &t}) mpfr_clear(*p);

  const auto start = Clock::now();
  const Orbit o = referenceOf(v, bits);
  times.reference = since(start);
  std::vector<uint32_t> counts(static_cast<size_t>(v.width) * v.height);
  std::atomic<int32_t> next{0};
  auto work = [&] {
    for (int32_t r; (r = next.fetch_add(1)) < v.height;) {
      // Rows run along the real axis and columns along the imaginary one.
      const FloatExp ox = toFloatExp(r - v.height / 2.0) * fstep;
      for (int32_t k = 0; k < v.width; ++k) {
        const FloatExp oy = toFloatExp(k - v.width / 2.0) * fstep;
        uint32_t& out = counts[static_cast<size_t>(r) * v.width + k];
        out = exponents ? pixel<FloatExp>(o, o.fx.data(), o.fy.data(), ox, oy, v.limit)
                        : pixel<double>(o, o.x.data(), o.y.data(), toDouble(ox), toDouble(oy), v.limit);
      }
    }
  };
  const auto pixels = Clock::now();
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread works too.
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (auto& h : helpers) h.join();
  times.pixels = since(pixels);
  return counts;
}
