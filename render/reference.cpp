// The reference orbit in MPFR, and the bilinear steps merged pairwise from single updates.
#include "render/reference.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>

namespace {

// An MPFR number that frees itself.
struct Mp {
  mpfr_t v;
  explicit Mp(long bits) { mpfr_init2(v, bits); }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp&) = delete;
  Mp& operator=(const Mp&) = delete;
};

void setDecimal(Mp& to, const RenderView& view, ViewValue which) {
  mpfr_set_str(to.v, decimalOf(view, which).c_str(), 10, MPFR_RNDN);
}

FloatExp floatExpOf(const mpfr_t v) {
  if (mpfr_zero_p(v)) return {};
  long e = 0;
  const double d = mpfr_get_d_2exp(&e, v, MPFR_RNDN);  // 0.5 <= |d| < 1
  return floatexp::normalised(2.0 * d, e - 1);
}

// Updates between two looks at the watch.
constexpr int64_t WatchEvery = 256;

}  // namespace

long referenceBits(const RenderView& view) {
  Mp zoom(64);
  setDecimal(zoom, view, ViewValue::Zoom);
  mpfr_log2(zoom.v, zoom.v, MPFR_RNDU);
  const double log2Zoom = std::max(0.0, mpfr_get_d(zoom.v, MPFR_RNDU));
  const double side = std::log2(static_cast<double>(std::max(view.width, view.height)));
  return 64 + static_cast<long>(std::ceil(log2Zoom + side));
}

FloatExp pixelStep(const RenderView& view, long bits) {
  Mp step(bits), zoom(bits);
  setDecimal(zoom, view, ViewValue::Zoom);
  mpfr_set_str(step.v, "0.024", 10, MPFR_RNDN);
  mpfr_div(step.v, step.v, zoom.v, MPFR_RNDN);
  mpfr_mul_ui(step.v, step.v, 180, MPFR_RNDN);
  mpfr_div_ui(step.v, step.v, static_cast<unsigned long>(std::min(view.width, view.height)), MPFR_RNDN);
  return floatExpOf(step.v);
}

bool computeReference(const RenderView& view, long bits, bool withExponents, ReferenceOrbit& out,
                      const ReferenceWatch& watch) {
  Mp x(bits), y(bits), cx(bits), cy(bits), xx(bits), yy(bits), xy(bits), sum(bits), x0(bits), y0(bits), d(bits);
  if (view.julia) {
    setDecimal(x, view, ViewValue::CentreX), setDecimal(y, view, ViewValue::CentreY);
    setDecimal(cx, view, ViewValue::JuliaX), setDecimal(cy, view, ViewValue::JuliaY);
  } else {
    mpfr_set_zero(x.v, 1), mpfr_set_zero(y.v, 1);
    setDecimal(cx, view, ViewValue::CentreX), setDecimal(cy, view, ViewValue::CentreY);
  }
  out = {};
  out.bits = bits;
  const int64_t most = std::max<int64_t>(view.limit, 1);
  mpfr_set(x0.v, x.v, MPFR_RNDN), mpfr_set(y0.v, y.v, MPFR_RNDN);
  auto keep = [&] {
    out.x.push_back(mpfr_get_d(x.v, MPFR_RNDN));
    out.y.push_back(mpfr_get_d(y.v, MPFR_RNDN));
    if (withExponents) out.fx.push_back(floatExpOf(x.v)), out.fy.push_back(floatExpOf(y.v));
    if (!view.julia) return;
    mpfr_sub(d.v, x.v, x0.v, MPFR_RNDN);
    out.sx.push_back(mpfr_get_d(d.v, MPFR_RNDN));
    if (withExponents) out.sfx.push_back(floatExpOf(d.v));
    mpfr_sub(d.v, y.v, y0.v, MPFR_RNDN);
    out.sy.push_back(mpfr_get_d(d.v, MPFR_RNDN));
    if (withExponents) out.sfy.push_back(floatExpOf(d.v));
  };
  keep();
  for (int64_t n = 0; n + 1 < most; ++n) {
    if (n % WatchEvery == 0) {
      if (watch.cancel != nullptr && watch.cancel->load(std::memory_order_relaxed)) return false;
      if (watch.tick && n % (WatchEvery * 64) == 0) watch.tick(n, most);
    }
    mpfr_sqr(xx.v, x.v, MPFR_RNDN);
    mpfr_sqr(yy.v, y.v, MPFR_RNDN);
    mpfr_add(sum.v, xx.v, yy.v, MPFR_RNDN);
    if (mpfr_cmp_ui(sum.v, 4) > 0) break;
    mpfr_mul(xy.v, x.v, y.v, MPFR_RNDN);
    mpfr_sub(x.v, xx.v, yy.v, MPFR_RNDN);
    mpfr_add(x.v, x.v, cx.v, MPFR_RNDN);
    mpfr_mul_2ui(xy.v, xy.v, 1, MPFR_RNDN);
    mpfr_add(y.v, xy.v, cy.v, MPFR_RNDN);
    keep();
  }
  out.last = static_cast<int64_t>(out.x.size()) - 1;
  if (watch.tick) watch.tick(most, most);
  return true;
}

namespace {

struct Complex {
  FloatExp x, y;
};
Complex times(const Complex& a, const Complex& b) { return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x}; }
Complex plus(const Complex& a, const Complex& b) { return {a.x + b.x, a.y + b.y}; }
FloatExp absOf(const Complex& a) { return squareRoot(a.x * a.x + a.y * a.y); }
FloatExp minPositive(const FloatExp& a, const FloatExp& b) { return lessPositive(a, b) ? a : b; }

// The relative size of the dropped term, and how near |Z|^2 may come to 4 inside a step.
const FloatExp Epsilon = floatexp::normalised(1.0, -53);
constexpr double EscapeMargin = 3.999;

struct Merged {
  Complex a, b;
  FloatExp radius;
};

// Step x, then step y.
Merged merge(const Merged& x, const Merged& y, const FloatExp& dcMax) {
  Merged m;
  m.a = times(y.a, x.a);
  m.b = plus(times(y.a, x.b), y.b);
  // After x, |delta| is at most |A_x| |delta| + |B_x| |dc|: within y's radius when this holds.
  const FloatExp room = y.radius - absOf(x.b) * dcMax;
  const FloatExp ax = absOf(x.a);
  const FloatExp after = room.m > 0.0 && ax.m != 0.0 ? room / ax : FloatExp{};
  m.radius = minPositive(x.radius, after);
  return m;
}

}  // namespace

BilinearTable buildBilinearTable(const ReferenceOrbit& orbit, bool julia, FloatExp dcMax) {
  BilinearTable table;
  table.first = julia ? 0 : 1;  // a Mandelbrot orbit's Z_0 = 0 gives no linear step
  const bool exponents = !orbit.fx.empty();
  auto zOf = [&](int64_t m) {
    return exponents ? Complex{orbit.fx[m], orbit.fy[m]} : Complex{toFloatExp(orbit.x[m]), toFloatExp(orbit.y[m])};
  };
  const FloatExp one = toFloatExp(julia ? 0.0 : 1.0);
  // Single updates from first to last - 1, each delta <- 2 Z delta + dc, made as they are
  // merged into pairs, so that no level of single steps is ever held.
  auto single = [&](int64_t m) {
    const Complex z = zOf(m);
    Merged s;
    s.a = {z.x + z.x, z.y + z.y};
    s.b = {one, FloatExp{}};
    const double next2 = orbit.x[m + 1] * orbit.x[m + 1] + orbit.y[m + 1] * orbit.y[m + 1];
    s.radius = next2 < EscapeMargin ? Epsilon * absOf(s.a) : FloatExp{};
    return s;
  };
  const int64_t singles = std::max<int64_t>(orbit.last - table.first, 0);
  std::vector<Merged> level(static_cast<size_t>(singles / 2));
  for (size_t j = 0; j < level.size(); ++j) {
    const int64_t m = table.first + 2 * static_cast<int64_t>(j);
    level[j] = merge(single(m), single(m + 1), dcMax);
  }
  auto keepLevel = [&](const std::vector<Merged>& merged) {
    std::vector<BilinearStep> steps(merged.size());
    for (size_t j = 0; j < merged.size(); ++j) {
      BilinearStep& s = steps[j];
      s.ax = merged[j].a.x, s.ay = merged[j].a.y, s.bx = merged[j].b.x, s.by = merged[j].b.y;
      s.radius2 = merged[j].radius * merged[j].radius;
      s.radius2Double = toDouble(s.radius2);
    }
    table.levels.push_back(std::move(steps));
  };
  if (!level.empty()) keepLevel(level);
  while (level.size() >= 2) {
    std::vector<Merged> up(level.size() / 2);
    for (size_t j = 0; j < up.size(); ++j) up[j] = merge(level[2 * j], level[2 * j + 1], dcMax);
    keepLevel(up);
    level = std::move(up);
  }
  return table;
}
