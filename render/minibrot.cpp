// Minibrots by atom domains, Newton's method and the renormalisation size estimate, in MPFR.
#include "render/minibrot.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <memory>

#include "render/decimal.h"
#include "render/mpnumber.h"
#include "render/reference.h"

namespace {

// Updates between two looks at the watch.
constexpr int64_t WatchEvery = 256;

bool cancelled(const MinibrotWatch& watch) {
  return watch.cancel != nullptr && watch.cancel->load(std::memory_order_relaxed);
}

// The decimal of v with the digits its precision holds: "-1.7548776662466927e0".
std::string decimalOfMp(const mpfr_t v) {
  if (mpfr_zero_p(v)) return "0";
  const size_t digits = static_cast<size_t>(std::ceil(static_cast<double>(mpfr_get_prec(v)) * 0.30103)) + 2;
  mpfr_exp_t exponent = 0;
  char* text = mpfr_get_str(nullptr, &exponent, 10, digits, v, MPFR_RNDN);
  std::string mantissa(text);
  mpfr_free_str(text);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // mpfr's digits are 0.DDDD times 10^exponent; written as D.DDD e(exponent - 1).
  std::string out = negative ? "-" : "";
  out += mantissa.substr(0, 1);
  if (mantissa.size() > 1) out += "." + mantissa.substr(1);
  const long power = static_cast<long>(exponent) - 1;
  if (power != 0) out += "e" + std::to_string(power);
  return out;
}

// A positive number as a short decimal: "2.503e-41".
std::string shortDecimalOfMp(const mpfr_t v, int digits) {
  mpfr_exp_t exponent = 0;
  char* text = mpfr_get_str(nullptr, &exponent, 10, static_cast<size_t>(digits), v, MPFR_RNDN);
  std::string mantissa(text);
  mpfr_free_str(text);
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.erase(0, 1);
  std::string out = mantissa.substr(0, 1) + "." + mantissa.substr(1);
  return out + "e" + std::to_string(static_cast<long>(exponent) - 1);
}

// log2 |v|, whatever its exponent.
double log2Of(const mpfr_t v) {
  if (mpfr_zero_p(v)) return -1e300;
  long e = 0;
  const double d = mpfr_get_d_2exp(&e, v, MPFR_RNDN);
  return std::log2(std::fabs(d)) + static_cast<double>(e);
}

// One run of Newton's method and the checks of its root, at one precision.
struct Newton {
  long bits;
  Mp cx, cy, zx, zy, dx, dy, t, u, r2, d2, tol;
  explicit Newton(long b)
      : bits(b), cx(b), cy(b), zx(b), zy(b), dx(b), dy(b), t(b), u(b), r2(64), d2(64), tol(64) {}

  // dz <- 2 z dz + 1 (from the old z), then z <- z^2 + c.
  void update() {
    mpfr_mul(t.v, zx.v, dx.v, MPFR_RNDN);
    mpfr_mul(u.v, zy.v, dy.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, u.v, MPFR_RNDN);
    mpfr_mul(u.v, zx.v, dy.v, MPFR_RNDN);
    mpfr_fma(dy.v, zy.v, dx.v, u.v, MPFR_RNDN);
    mpfr_mul_2ui(dy.v, dy.v, 1, MPFR_RNDN);
    mpfr_mul_2ui(dx.v, t.v, 1, MPFR_RNDN);
    mpfr_add_ui(dx.v, dx.v, 1, MPFR_RNDN);
    mpfr_sqr(t.v, zx.v, MPFR_RNDN);
    mpfr_sqr(u.v, zy.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, u.v, MPFR_RNDN);
    mpfr_mul(zy.v, zx.v, zy.v, MPFR_RNDN);
    mpfr_mul_2ui(zy.v, zy.v, 1, MPFR_RNDN);
    mpfr_add(zy.v, zy.v, cy.v, MPFR_RNDN);
    mpfr_add(zx.v, t.v, cx.v, MPFR_RNDN);
  }
  void start() {
    mpfr_set_zero(zx.v, 1), mpfr_set_zero(zy.v, 1);
    mpfr_set_zero(dx.v, 1), mpfr_set_zero(dy.v, 1);
  }
  void norms() {
    mpfr_sqr(r2.v, zx.v, MPFR_RNDN);
    mpfr_fma(r2.v, zy.v, zy.v, r2.v, MPFR_RNDN);
    mpfr_sqr(d2.v, dx.v, MPFR_RNDN);
    mpfr_fma(d2.v, dy.v, dy.v, d2.v, MPFR_RNDN);
  }
  bool finite() const {
    return mpfr_number_p(zx.v) && mpfr_number_p(zy.v) && mpfr_number_p(dx.v) && mpfr_number_p(dy.v);
  }

  // Steps of c <- c - z_p / z_p' until the step is below the precision; the size of the
  // last step as log2, or nothing when it diverges or is cancelled.
  std::optional<double> converge(int64_t period, const MinibrotWatch& watch) {
    constexpr int MaxSteps = 96;
    double lastStep = 1e300;
    for (int step = 0; step < MaxSteps; ++step) {
      start();
      for (int64_t j = 1; j <= period; ++j) {
        update();
        if (j % WatchEvery == 0) {
          if (cancelled(watch)) return std::nullopt;
          norms();
          // Past this the orbit has escaped for good: no root is near.
          if (!finite() || mpfr_cmp_ui(r2.v, 1u << 20) > 0) return std::nullopt;
        }
      }
      if (!finite()) return std::nullopt;
      // step = z / dz = z conj(dz) / |dz|^2
      norms();
      if (mpfr_zero_p(d2.v)) return std::nullopt;
      Mp sx(bits), sy(bits);
      mpfr_mul(sx.v, zx.v, dx.v, MPFR_RNDN);
      mpfr_fma(sx.v, zy.v, dy.v, sx.v, MPFR_RNDN);
      mpfr_mul(sy.v, zy.v, dx.v, MPFR_RNDN);
      mpfr_fms(sy.v, zx.v, dy.v, sy.v, MPFR_RNDN);
      mpfr_neg(sy.v, sy.v, MPFR_RNDN);
      Mp dd(bits);
      mpfr_sqr(dd.v, dx.v, MPFR_RNDN);
      mpfr_fma(dd.v, dy.v, dy.v, dd.v, MPFR_RNDN);
      mpfr_div(sx.v, sx.v, dd.v, MPFR_RNDN);
      mpfr_div(sy.v, sy.v, dd.v, MPFR_RNDN);
      mpfr_sub(cx.v, cx.v, sx.v, MPFR_RNDN);
      mpfr_sub(cy.v, cy.v, sy.v, MPFR_RNDN);
      if (!mpfr_number_p(cx.v) || !mpfr_number_p(cy.v)) return std::nullopt;
      if (std::fabs(mpfr_get_d(cx.v, MPFR_RNDN)) > 4 || std::fabs(mpfr_get_d(cy.v, MPFR_RNDN)) > 4)
        return std::nullopt;
      const double size = std::max(log2Of(sx.v), log2Of(sy.v));
      // A step this small leaves an error near its square: the root to the last bits.
      if (size < -static_cast<double>(bits) + 32) return size;
      // Newton near its root halves the step's exponent; far from one it wanders, and a
      // run of steps that do not shrink means no root is near.
      if (step > 48 && size > lastStep - 1) return std::nullopt;
      lastStep = std::min(lastStep, size);
    }
    return std::nullopt;
  }

  // Whether some q < period has z_q = 0 to the precision: |z_q| within the rounding that
  // |dz_q/dc| magnifies.
  bool shorterPeriod(int64_t period, const MinibrotWatch& watch) {
    start();
    for (int64_t q = 1; q < period; ++q) {
      update();
      if (q % WatchEvery == 0 && cancelled(watch)) return true;
      norms();
      // |z|^2 < 2^(-2 (bits - 32)) max(1, |dz|^2)
      mpfr_set_ui(tol.v, 1, MPFR_RNDN);
      if (mpfr_cmp(d2.v, tol.v) > 0) mpfr_set(tol.v, d2.v, MPFR_RNDN);
      mpfr_div_2si(tol.v, tol.v, 2 * (bits - 32), MPFR_RNDN);
      if (mpfr_cmp(r2.v, tol.v) < 0) return true;
    }
    return false;
  }

  // The renormalisation estimate of the copy's scale at the nucleus c: L = prod 2 z_j,
  // B = 1 + sum 1 / L_j over j < period, size = 1 / (B L^2).
  void size(int64_t period, Mp& sizeX, Mp& sizeY) {
    Mp lx(bits), ly(bits), bx(bits), by(bits), a(bits), b(bits), n(bits);
    mpfr_set_ui(lx.v, 1, MPFR_RNDN), mpfr_set_zero(ly.v, 1);
    mpfr_set_ui(bx.v, 1, MPFR_RNDN), mpfr_set_zero(by.v, 1);
    start();
    for (int64_t j = 1; j < period; ++j) {
      update();
      // L <- 2 z L
      mpfr_mul(a.v, zx.v, lx.v, MPFR_RNDN);
      mpfr_mul(b.v, zy.v, ly.v, MPFR_RNDN);
      mpfr_sub(a.v, a.v, b.v, MPFR_RNDN);
      mpfr_mul(b.v, zx.v, ly.v, MPFR_RNDN);
      mpfr_fma(ly.v, zy.v, lx.v, b.v, MPFR_RNDN);
      mpfr_mul_2ui(ly.v, ly.v, 1, MPFR_RNDN);
      mpfr_mul_2ui(lx.v, a.v, 1, MPFR_RNDN);
      // B <- B + 1 / L = B + conj(L) / |L|^2
      mpfr_sqr(n.v, lx.v, MPFR_RNDN);
      mpfr_fma(n.v, ly.v, ly.v, n.v, MPFR_RNDN);
      mpfr_div(a.v, lx.v, n.v, MPFR_RNDN);
      mpfr_add(bx.v, bx.v, a.v, MPFR_RNDN);
      mpfr_div(a.v, ly.v, n.v, MPFR_RNDN);
      mpfr_sub(by.v, by.v, a.v, MPFR_RNDN);
    }
    // q = B L^2, size = 1 / q = conj(q) / |q|^2
    mpfr_sqr(a.v, lx.v, MPFR_RNDN);
    mpfr_fms(a.v, ly.v, ly.v, a.v, MPFR_RNDN);
    mpfr_neg(a.v, a.v, MPFR_RNDN);  // Re L^2
    mpfr_mul(b.v, lx.v, ly.v, MPFR_RNDN);
    mpfr_mul_2ui(b.v, b.v, 1, MPFR_RNDN);  // Im L^2
    Mp qx(bits), qy(bits);
    mpfr_mul(qx.v, bx.v, a.v, MPFR_RNDN);
    mpfr_mul(n.v, by.v, b.v, MPFR_RNDN);
    mpfr_sub(qx.v, qx.v, n.v, MPFR_RNDN);
    mpfr_mul(qy.v, bx.v, b.v, MPFR_RNDN);
    mpfr_fma(qy.v, by.v, a.v, qy.v, MPFR_RNDN);
    mpfr_sqr(n.v, qx.v, MPFR_RNDN);
    mpfr_fma(n.v, qy.v, qy.v, n.v, MPFR_RNDN);
    mpfr_div(sizeX.v, qx.v, n.v, MPFR_RNDN);
    mpfr_div(sizeY.v, qy.v, n.v, MPFR_RNDN);
    mpfr_neg(sizeY.v, sizeY.v, MPFR_RNDN);
  }
};

// The bits a nucleus of that size needs: enough to place it, and a picture of it, well
// inside its own pixels.
long bitsForSize(double log2Size) { return 96 + static_cast<long>(std::ceil(std::max(0.0, -log2Size))) + 16; }

}  // namespace

std::optional<std::vector<int64_t>> atomPeriods(const std::string& x, const std::string& y, int64_t most,
                                                long bits, const MinibrotWatch& watch) {
  Newton n(bits);
  mpfr_set_str(n.cx.v, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(n.cy.v, y.c_str(), 10, MPFR_RNDN);
  n.start();
  Mp best(64);
  mpfr_set_inf(best.v, 1);
  std::vector<int64_t> periods;
  for (int64_t j = 1; j <= most; ++j) {
    if (j % WatchEvery == 0 && cancelled(watch)) return std::nullopt;
    // z alone: dz stays 0 and is not wanted here.
    mpfr_sqr(n.t.v, n.zx.v, MPFR_RNDN);
    mpfr_sqr(n.u.v, n.zy.v, MPFR_RNDN);
    mpfr_sub(n.t.v, n.t.v, n.u.v, MPFR_RNDN);
    mpfr_mul(n.zy.v, n.zx.v, n.zy.v, MPFR_RNDN);
    mpfr_mul_2ui(n.zy.v, n.zy.v, 1, MPFR_RNDN);
    mpfr_add(n.zy.v, n.zy.v, n.cy.v, MPFR_RNDN);
    mpfr_add(n.zx.v, n.t.v, n.cx.v, MPFR_RNDN);
    mpfr_sqr(n.r2.v, n.zx.v, MPFR_RNDN);
    mpfr_fma(n.r2.v, n.zy.v, n.zy.v, n.r2.v, MPFR_RNDN);
    if (mpfr_cmp_ui(n.r2.v, 4) > 0) break;
    if (mpfr_cmp(n.r2.v, best.v) < 0) {
      periods.push_back(j);
      mpfr_set(best.v, n.r2.v, MPFR_RNDN);
      // z back at 0 to the precision: c is a nucleus, and what follows repeats it.
      if (mpfr_zero_p(n.r2.v) || mpfr_get_exp(n.r2.v) < -bits) break;
    }
  }
  return periods;
}

std::optional<Minibrot> minibrotNucleus(const std::string& x, const std::string& y, int64_t period, long bits,
                                        const MinibrotWatch& watch) {
  if (period < 1 || !isDecimal(x) || !isDecimal(y)) return std::nullopt;
  auto newton = std::make_unique<Newton>(bits);
  mpfr_set_str(newton->cx.v, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(newton->cy.v, y.c_str(), 10, MPFR_RNDN);
  for (;;) {
    if (!newton->converge(period, watch)) return std::nullopt;
    Mp sx(newton->bits), sy(newton->bits);
    newton->size(period, sx, sy);
    Mp magnitude(64);
    mpfr_hypot(magnitude.v, sx.v, sy.v, MPFR_RNDN);
    const long wanted = bitsForSize(log2Of(magnitude.v));
    if (wanted > newton->bits) {
      // Too small a copy for these bits: on from this root at the bits it needs.
      if (wanted > MaxReferenceBits) return std::nullopt;
      auto finer = std::make_unique<Newton>(wanted);
      mpfr_set(finer->cx.v, newton->cx.v, MPFR_RNDN);
      mpfr_set(finer->cy.v, newton->cy.v, MPFR_RNDN);
      newton = std::move(finer);
      continue;
    }
    if (newton->shorterPeriod(period, watch) || cancelled(watch)) return std::nullopt;
    Minibrot found;
    found.x = decimalOfMp(newton->cx.v);
    found.y = decimalOfMp(newton->cy.v);
    found.period = period;
    found.size = shortDecimalOfMp(magnitude.v, 6);
    {
      // The angle from the components scaled to the same exponent: they may lie far below
      // the range of doubles.
      long ex = 0, ey = 0;
      const double mx = mpfr_get_d_2exp(&ex, sx.v, MPFR_RNDN), my = mpfr_get_d_2exp(&ey, sy.v, MPFR_RNDN);
      const long top = std::max(mpfr_zero_p(sx.v) ? LONG_MIN : ex, mpfr_zero_p(sy.v) ? LONG_MIN : ey);
      const double ax = mpfr_zero_p(sx.v) ? 0.0 : std::ldexp(mx, static_cast<int>(std::max(ex - top, -1100L)));
      const double ay = mpfr_zero_p(sy.v) ? 0.0 : std::ldexp(my, static_cast<int>(std::max(ey - top, -1100L)));
      found.angle = std::atan2(ay, ax);
    }
    found.bits = newton->bits;
    return found;
  }
}

namespace {

double log2OfDecimal(const std::string& text) {
  Mp v(64);
  mpfr_set_str(v.v, text.c_str(), 10, MPFR_RNDN);
  return log2Of(v.v);
}

// log2 |nucleus - (x, y)|, at the nucleus's precision.
double log2Distance(const Minibrot& m, const std::string& x, const std::string& y) {
  Mp a(m.bits), b(m.bits), t(m.bits);
  mpfr_set_str(a.v, m.x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(t.v, x.c_str(), 10, MPFR_RNDN);
  mpfr_sub(a.v, a.v, t.v, MPFR_RNDN);
  mpfr_set_str(b.v, m.y.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(t.v, y.c_str(), 10, MPFR_RNDN);
  mpfr_sub(b.v, b.v, t.v, MPFR_RNDN);
  mpfr_hypot(t.v, a.v, b.v, MPFR_RNDN);
  return log2Of(t.v);
}

// Whether the component is a bulb on one of a lower period q dividing its own (a disc, not a
// copy of the set): that component's nucleus is then within a few of its sizes, where a
// copy tuned inside a period-q one lies about 1.75 / 0.02 of its sizes from that nucleus
// at the least.
bool isSatellite(const Minibrot& m, const MinibrotWatch& watch) {
  const double log2Size = log2OfDecimal(m.size);
  for (int64_t q = 1; q < m.period; ++q) {
    if (m.period % q != 0) continue;
    Newton n(m.bits);
    mpfr_set_str(n.cx.v, m.x.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(n.cy.v, m.y.c_str(), 10, MPFR_RNDN);
    if (!n.converge(q, watch)) continue;
    Minibrot root = m;
    root.x = decimalOfMp(n.cx.v), root.y = decimalOfMp(n.cy.v);
    if (log2Distance(root, m.x, m.y) < log2Size + 4) return true;  // within 16 sizes
  }
  return false;
}

// A point at (x, y) + radius e^(i angle) as decimals at bits.
std::pair<std::string, std::string> pointBeside(const std::string& x, const std::string& y, long bits,
                                                const std::string& radius, double angle, double wx, double wy) {
  Mp px(bits), py(bits), r(bits), c(bits), s(bits), t(bits);
  mpfr_set_str(px.v, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(py.v, y.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(r.v, radius.c_str(), 10, MPFR_RNDN);
  // (wx + i wy) e^(i angle) radius
  const double ox = wx * std::cos(angle) - wy * std::sin(angle), oy = wx * std::sin(angle) + wy * std::cos(angle);
  mpfr_mul_d(t.v, r.v, ox, MPFR_RNDN);
  mpfr_add(px.v, px.v, t.v, MPFR_RNDN);
  mpfr_mul_d(t.v, r.v, oy, MPFR_RNDN);
  mpfr_add(py.v, py.v, t.v, MPFR_RNDN);
  return {decimalOfMp(px.v), decimalOfMp(py.v)};
}

// Half the shorter side of a framed copy, in sizes.
constexpr double FramedHalf = 2.0;

// The zoom that frames a copy of this size, as a decimal.
std::string framingZoom(const std::string& size) {
  Mp z(64), s(64);
  mpfr_set_str(s.v, size.c_str(), 10, MPFR_RNDN);
  // Half the shorter side spans 2.16 / zoom; 2 sizes hold the copy to its antenna's tip
  // whatever its turn, and the island inside it that the next search finds first.
  mpfr_set_d(z.v, 2.16 / FramedHalf, MPFR_RNDN);
  mpfr_div(z.v, z.v, s.v, MPFR_RNDN);
  return shortDecimalOfMp(z.v, 4);
}

}  // namespace

RenderView viewOfMinibrot(const RenderView& from, const Minibrot& minibrot) {
  RenderView view = from;
  view.julia = false;
  setViewValue(view, ViewValue::CentreX, minibrot.x);
  setViewValue(view, ViewValue::CentreY, minibrot.y);
  setViewValue(view, ViewValue::Zoom, framingZoom(minibrot.size));
  // A copy is drawn in steps of its period: 64 of them show it as a limit of 64 shows the set.
  view.limit = static_cast<int32_t>(
      std::clamp<int64_t>(std::max<int64_t>(from.limit, 64 * minibrot.period), 1, MaxRenderLimit));
  view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  return view;
}

std::optional<Minibrot> findMinibrot(const RenderView& view, std::string& reason, const MinibrotWatch& watch) {
  if (view.julia) {
    reason = "a Julia set has no minibrots: only the Mandelbrot set has";
    return std::nullopt;
  }
  if (!(view.formula == Formula{})) {
    reason = "minibrots are found for the Mandelbrot set's z^2 + c, not " + nameOf(view.formula);
    return std::nullopt;
  }
  const std::string cx = decimalOf(view, ViewValue::CentreX), cy = decimalOf(view, ViewValue::CentreY);
  const double log2Zoom = log2OfDecimal(decimalOf(view, ViewValue::Zoom));
  const double log2Half = std::log2(2.16) - log2Zoom;  // half the shorter side
  const long bits = referenceBits(view) + 32;
  const int64_t most = std::min<int64_t>(4 * std::max<int64_t>(view.limit, 100000), MaxRenderLimit);
  const double log2Deepest = static_cast<double>(MaxZoomPower) * std::log2(10.0);

  bool tooDeep = false;
  // The first partial period of the probe whose nucleus passes: period above least, within
  // distance of the centre, size at most most log2 size.
  auto firstOf = [&](const std::string& x, const std::string& y, int64_t least, double log2Within,
                     double log2Largest) -> std::optional<Minibrot> {
    const auto periods = atomPeriods(x, y, most, bits, watch);
    if (!periods) return std::nullopt;
    for (const int64_t p : *periods) {
      if (p <= least) continue;
      auto m = minibrotNucleus(x, y, p, bits, watch);
      if (!m) continue;
      const double log2Size = log2OfDecimal(m->size);
      if (log2Size > log2Largest || log2Distance(*m, cx, cy) > log2Within) continue;
      if (std::log2(2.16 / FramedHalf) - log2Size > log2Deepest) {
        tooDeep = true;
        return std::nullopt;
      }
      if (isSatellite(*m, watch)) continue;
      return m;
    }
    return std::nullopt;
  };

  // Is the view centred on a nucleus already? Then the search goes inside that copy.
  std::optional<Minibrot> here;
  // Its orbit comes back to 0 at its period: the last partial period, the scan's end.
  if (const auto periods = atomPeriods(cx, cy, most, bits, watch); periods && !periods->empty()) {
    const auto m = minibrotNucleus(cx, cy, periods->back(), bits, watch);
    if (m && log2Distance(*m, cx, cy) < log2OfDecimal(m->size) - 16) here = m;
  }
  if (cancelled(watch)) {
    reason = "the search was stopped";
    return std::nullopt;
  }
  // Probes: the centre alone first, and then points about it.
  std::vector<std::pair<double, double>> offsets;  // in units of radius, turned by angle
  std::string radius;
  double angle = 0.0;
  int64_t least = 0;
  double log2Largest = log2Half - std::log2(2.0 * FramedHalf);
  if (here) {
    // A copy holds copies of the set's own islands at its own scale and turn: first the
    // largest, the period-3 island on its axis at w = -1.75 (period 3 p, a fiftieth of its
    // size), then the seahorse and elephant valleys.
    offsets = {{-1.75, 0.0}, {-0.75, 0.1}, {-0.75, -0.1}, {0.28, 0.008}, {0.28, -0.008}};
    radius = here->size, angle = here->angle, least = here->period;
    log2Largest = std::min(log2Largest, log2OfDecimal(here->size) - 1);
  } else {
    if (auto m = firstOf(cx, cy, 0, log2Half, log2Largest)) return m;
    for (const double r : {0.25, 0.5})
      for (int k = 0; k < 8; ++k)
        offsets.emplace_back(r * std::cos(k * M_PI / 4), r * std::sin(k * M_PI / 4));
    Mp h(64);
    mpfr_set_d(h.v, log2Half, MPFR_RNDN);
    mpfr_ui_pow(h.v, 2, h.v, MPFR_RNDN);
    radius = shortDecimalOfMp(h.v, 8);
  }
  std::optional<Minibrot> nearest;
  double nearestDistance = 1e300;
  for (const auto& [wx, wy] : offsets) {
    const auto [x, y] = pointBeside(cx, cy, bits, radius, angle, wx, wy);
    auto m = firstOf(x, y, least, log2Half, log2Largest);
    if (cancelled(watch)) break;
    if (!m) continue;
    if (here) return m;  // in the order above
    const double d = log2Distance(*m, cx, cy);
    if (d < nearestDistance) nearestDistance = d, nearest = std::move(m);
  }
  if (cancelled(watch)) {
    reason = "the search was stopped";
    return std::nullopt;
  }
  if (!nearest) {
    reason = tooDeep ? "the minibrot here is deeper than zoom 1e" + std::to_string(MaxZoomPower)
                     : std::string(here ? "no deeper minibrot found inside this one"
                                        : "no minibrot found near this view");
    return std::nullopt;
  }
  return nearest;
}
