// The reference orbit in MPFR, and the bilinear steps merged pairwise from single updates.
#include "render/reference.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "render/decimal.h"
#include "render/formula_mpfr.h"
#include "render/mapping.h"
#include "render/mpnumber.h"

namespace {

// Updates between two looks at the watch.
constexpr int64_t WatchEvery = 256;

}  // namespace

// Bits the depth of the view calls for: one for each doubling of the zoom, enough to number the
// pixels of the longer side, and 64 to spare. A zoom of 2^100 at 1024 pixels gives 64 + 100 + 10 =
// 174. A zoom below 1 has a negative logarithm and counts as 0, so it takes nothing from the rest.
long depthBits(const RenderView& view) {
  Mp zoom(64);
  setDecimal(zoom, view, ViewValue::Zoom);
  mpfr_log2(zoom.v, zoom.v, MPFR_RNDU);
  const double log2Zoom = std::max(0.0, mpfr_get_d(zoom.v, MPFR_RNDU));
  const double side = std::log2(static_cast<double>(std::max(view.width, view.height)));
  return 64 + static_cast<long>(std::ceil(log2Zoom + side));
}

// Bits that hold the longest of the coordinates as written, at log2(10) bits a digit: 100 digits
// need 332.2, rounded up to 333, plus 64 makes 397 where the cap allows it. The Julia constant
// counts just for a Julia view.
long digitBits(const RenderView& view) {
  int64_t digits = 0;
  for (const ViewValue which : {ViewValue::CentreX, ViewValue::CentreY, ViewValue::JuliaX, ViewValue::JuliaY}) {
    if (!view.julia && (which == ViewValue::JuliaX || which == ViewValue::JuliaY)) continue;
    digits = std::max(digits, significantDigits(decimalOf(view, which)));
  }
  const double bits = std::ceil(static_cast<double>(digits) * 3.3219280948873623);
  // Capped twice: while still a double, so that a huge digit count cannot overflow the cast to
  // long, and again once the 64 are added.
  return std::min<long>(64 + static_cast<long>(std::min(bits, double{MaxReferenceBits})), MaxReferenceBits);
}

// Both needs must be met: a short centre at a deep zoom is ruled by the depth, a long centre at a
// shallow zoom by its digits.
long referenceBits(const RenderView& view) { return std::max(depthBits(view), digitBits(view)); }

long mostReferenceBits(const RenderView& view) {
  return std::min<long>(2 * referenceBits(view), MaxReferenceBits);
}

// The step is worked out at full precision and rounded once, at the end, into a FloatExp, whose
// separate exponent holds steps too small for a double.
FloatExp pixelStep(const RenderView& view, long bits) {
  Mp step(bits);
  stepOf(view, step.v);
  return floatExpOf(step.v);
}

// The view as its reference orbit sees it: centred on the stored reference point where there is
// one. The reference fields are cleared, so passing the result through here again changes nothing.
RenderView referenceView(const RenderView& view) {
  RenderView at = view;
  if (!view.referenceXDecimal.empty()) {
    setViewValue(at, ViewValue::CentreX, view.referenceXDecimal);
    setViewValue(at, ViewValue::CentreY, view.referenceYDecimal);
  }
  at.referenceXDecimal.clear(), at.referenceYDecimal.clear(), at.referencePrecision = 0;
  return at;
}

// A stored precision counts only together with a stored point; without one, or at zero, the bits
// are worked out from the view.
long referenceBitsOf(const RenderView& view) {
  return !view.referenceXDecimal.empty() && view.referencePrecision > 0 ? view.referencePrecision
                                                                        : referenceBits(view);
}

// Fills each sample's distance from the reference point, in plane units. False, with both vectors
// left as they were, when the view has no reference point of its own or its centre equals that
// point at these bits.
bool offsetsFromReference(const RenderView& view, int32_t samples, std::vector<FloatExp>& rows,
                          std::vector<FloatExp>& columns) {
  if (view.referenceXDecimal.empty()) return false;
  // The view's own bits resolve its pixels whatever the reference was computed at.
  const long bits = std::max(referenceBitsOf(view), referenceBits(view));
  // The centre and the reference may agree in nearly all their digits, so they are subtracted in
  // MPFR first; rounding each of them before that would leave nothing of the difference.
  Mp dx(bits), dy(bits), point(bits), step(bits), at(bits), within(bits);
  setDecimal(dx, view, ViewValue::CentreX);
  mpfr_set_str(point.v, view.referenceXDecimal.c_str(), 10, MPFR_RNDN);
  mpfr_sub(dx.v, dx.v, point.v, MPFR_RNDN);
  setDecimal(dy, view, ViewValue::CentreY);
  mpfr_set_str(point.v, view.referenceYDecimal.c_str(), 10, MPFR_RNDN);
  mpfr_sub(dy.v, dy.v, point.v, MPFR_RNDN);
  if (mpfr_zero_p(dx.v) && mpfr_zero_p(dy.v)) return false;
  stepOf(view, step.v);
  // Sample j of a pixel sits at the middle of its share of the pixel, and pixel n / 2 is centred
  // on `from`. With n = 4 and 2 samples, the first entries lie at -2 - 0.25 = -2.25 and -2 + 0.25
  // = -1.75 steps, the last at 1.25.
  auto fill = [&](std::vector<FloatExp>& out, int32_t n, const Mp& from) {
    out.resize(static_cast<size_t>(n) * static_cast<size_t>(samples));
    for (size_t i = 0; i < out.size(); ++i) {
      const int32_t pixel = static_cast<int32_t>(i / static_cast<size_t>(samples));
      const int32_t j = static_cast<int32_t>(i % static_cast<size_t>(samples));
      mpfr_mul_d(at.v, step.v, pixel - n / 2.0, MPFR_RNDN);
      mpfr_mul_d(within.v, step.v, samples == 1 ? 0.0 : (j + 0.5) / samples - 0.5, MPFR_RNDN);
      mpfr_add(at.v, at.v, within.v, MPFR_RNDN);
      mpfr_add(at.v, at.v, from.v, MPFR_RNDN);
      out[i] = floatExpOf(at.v);
    }
  };
  fill(rows, view.height, dx);
  fill(columns, view.width, dy);
  return true;
}

// Serves the view from an orbit computed earlier, if that is the orbit computeReference would give
// it: same bits, formula, point and constant, and a limit at least as high. On false, out is
// untouched. out must not be the shared orbit itself, since it is cleared before the copy.
bool copySharedReference(const SharedReference& shared, const RenderView& view, long bits, bool withExponents,
                         ReferenceOrbit& out) {
  // The shared view's centre is compared with the point this view's reference stands at, which
  // need not be this view's own centre.
  const RenderView at = referenceView(view);
  const RenderView& s = shared.view;
  const ReferenceOrbit& o = shared.orbit;
  auto same = [&](ViewValue which) { return decimalOf(s, which) == decimalOf(at, which); };
  if (o.bits != bits || s.julia != at.julia || s.formula != at.formula || !same(ViewValue::CentreX) || !same(ViewValue::CentreY) ||
      (at.julia && (!same(ViewValue::JuliaX) || !same(ViewValue::JuliaY))) || s.limit < at.limit ||
      (withExponents && o.fx.size() != o.x.size()))
    return false;
  // The orbit for a lower limit is the first indices of the longer one, each computed alike.
  const auto n =
      static_cast<std::ptrdiff_t>(std::min(o.x.size(), static_cast<size_t>(std::max(at.limit, 1))));
  // Each array is cut to the same n values. A shared orbit of 1000 values gives a view of limit
  // 300 its first 300, last being 299; one that escaped after 40 values is copied whole.
  auto head = [n](const auto& from, auto& to) { to.assign(from.begin(), from.begin() + n); };
  out = {};
  out.bits = bits;
  head(o.x, out.x), head(o.y, out.y);
  if (withExponents) head(o.fx, out.fx), head(o.fy, out.fy);
  if (at.julia) {
    head(o.sx, out.sx), head(o.sy, out.sy);
    if (withExponents) head(o.sfx, out.sfx), head(o.sfy, out.sfy);
  }
  for (const EdgePoint& e : o.edge)
    if (e.index < n) out.edge.push_back(e);
  out.last = n - 1;
  // The cycle is kept only if its first repeat lies within the copy. With cycleStart 4 and period
  // 3 the repeat is at index 7, so a copy ending at 6 drops it.
  if (o.period > 0 && o.cycleStart + o.period <= out.last) out.cycleStart = o.cycleStart, out.period = o.period;
  return true;
}

// A binary search, so the edge points must stand in increasing order of index, as computeReference
// appends them. Null means that Z_m is not near the circle. The pointer is into the orbit and
// lasts as long as its edge vector is left unchanged.
const EdgePoint* edgeAt(const ReferenceOrbit& orbit, int64_t m) {
  const auto at = std::lower_bound(orbit.edge.begin(), orbit.edge.end(), m,
                                   [](const EdgePoint& e, int64_t i) { return e.index < i; });
  return at != orbit.edge.end() && at->index == m ? &*at : nullptr;
}

// Computes Z_0 up to at most Z_limit-1, stopping early once |Z|^2 passes 4, or once the orbit
// repeats, when the rest is copied. With a limit of 5 the loop makes four updates and last is 4.
// False means cancelled, and out then holds an unfinished orbit.
bool computeReference(const RenderView& view, long bits, bool withExponents, ReferenceOrbit& out,
                      const ReferenceWatch& watch) {
  Mp x(bits), y(bits), cx(bits), cy(bits), xx(bits), yy(bits), xy(bits), sum(bits), x0(bits), y0(bits), d(bits);
  if (view.julia) {
    setDecimal(x, view, ViewValue::CentreX), setDecimal(y, view, ViewValue::CentreY);
    setDecimal(cx, view, ViewValue::JuliaX), setDecimal(cy, view, ViewValue::JuliaY);
  } else {
    // The sign of this zero matters, as cameBack compares signs too.
    mpfr_set_zero(x.v, 1), mpfr_set_zero(y.v, 1);
    setDecimal(cx, view, ViewValue::CentreX), setDecimal(cy, view, ViewValue::CentreY);
  }
  out = {};
  out.bits = bits;
  const int64_t most = std::max<int64_t>(view.limit, 1);
  mpfr_set(x0.v, x.v, MPFR_RNDN), mpfr_set(y0.v, y.v, MPFR_RNDN);
  // Appends the current Z, rounded, to every array in use, so that they stay equally long. For a
  // Julia set Z_n - Z_0 is kept as well, subtracted before rounding, since the difference of two
  // rounded values would lose its low digits.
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
  // Z_n's margin where |Z_n|^2 (in sum) is near 4.
  auto edge = [&](int64_t n) {
    // Expects Z_n still in x and y, its square sum in sum, and keep() already called for n,
    // because the low parts are what rounding to out.x[n] and out.y[n] left over. The test is
    // written so that a NaN margin is turned away too.
    mpfr_sub_ui(d.v, sum.v, 4, MPFR_RNDN);
    const double margin = mpfr_get_d(d.v, MPFR_RNDN);
    if (!(std::fabs(margin) <= NearEdge)) return;
    EdgePoint e;
    e.index = n, e.margin = margin;
    mpfr_sub_d(d.v, x.v, out.x[static_cast<size_t>(n)], MPFR_RNDN);
    e.lowX = mpfr_get_d(d.v, MPFR_RNDN);
    mpfr_sub_d(d.v, y.v, out.y[static_cast<size_t>(n)], MPFR_RNDN);
    e.lowY = mpfr_get_d(d.v, MPFR_RNDN);
    out.edge.push_back(e);
  };
  keep();
  // Another formula's update, from render/formula.h's description.
  std::optional<MpfrArith> formula;
  if (view.formula.kind != FormulaKind::Mandelbrot) formula.emplace(bits);
  int64_t examined = 0;  // the indices whose margin was looked at
  // Brent's way to see the orbit come back: each Z compared with one saved, saved anew at
  // each power of two of the index.
  Mp savedX(bits), savedY(bits);
  // Saves fall at indices 1, 2, 4, 8 and so on. For c = -1 the orbit is 0, -1, 0, -1, 0: Z_2 is
  // saved, Z_3 differs, Z_4 matches, giving cycleStart 2 and period 2. An update depends on
  // nothing but Z and c, so an exact match at full precision, signs of zero included, means that
  // all that follows repeats.
  int64_t savedAt = -1, saveAt = 1;
  auto cameBack = [&](int64_t k) {
    if (savedAt >= 0 && mpfr_equal_p(x.v, savedX.v) && mpfr_equal_p(y.v, savedY.v) &&
        mpfr_signbit(x.v) == mpfr_signbit(savedX.v) && mpfr_signbit(y.v) == mpfr_signbit(savedY.v)) {
      out.cycleStart = savedAt, out.period = k - savedAt;
      return true;
    }
    if (k == saveAt) mpfr_set(savedX.v, x.v, MPFR_RNDN), mpfr_set(savedY.v, y.v, MPFR_RNDN), savedAt = k, saveAt *= 2;
    return false;
  };
  for (int64_t n = 0; n + 1 < most; ++n) {
    if (n % WatchEvery == 0) {
      if (watch.cancel != nullptr && watch.cancel->load(std::memory_order_relaxed)) return false;
      if (watch.tick && n % (WatchEvery * 64) == 0) watch.tick(n, most);
    }
    mpfr_sqr(xx.v, x.v, MPFR_RNDN);
    mpfr_sqr(yy.v, y.v, MPFR_RNDN);
    mpfr_add(sum.v, xx.v, yy.v, MPFR_RNDN);
    // Before the update, while x and y are still Z_n.
    edge(n), examined = n + 1;
    // Z_1 is kept even when Z_0 is already outside (a Julia set's reference beyond the
    // circle): a pixel that rebases takes its next step from Z_0 to Z_1.
    if (mpfr_cmp_ui(sum.v, 4) > 0 && n > 0) break;
    if (formula) {
      formulaUpdateMpfr(view.formula, *formula, x.v, y.v, xx.v, yy.v, cx.v, cy.v);
    } else {
      // The product comes first, as the next line overwrites x; y must be made from the old x. The
      // doubling further down is exact, a change of exponent.
      mpfr_mul(xy.v, x.v, y.v, MPFR_RNDN);
      mpfr_sub(x.v, xx.v, yy.v, MPFR_RNDN);
      mpfr_add(x.v, x.v, cx.v, MPFR_RNDN);
      mpfr_mul_2ui(xy.v, xy.v, 1, MPFR_RNDN);
      mpfr_add(y.v, xy.v, cy.v, MPFR_RNDN);
    }
    keep();
    // Tested after keep(), so the repeated Z is itself the last one stored; the copying below
    // counts on that.
    if (cameBack(n + 1)) break;
  }
  if (out.period > 0) {
    // The rest is the cycle again, index for index: copied, not computed.
    const size_t period = static_cast<size_t>(out.period);
    // For c = -1 and a limit of 10, five values are stored, so i starts at 4, where only the
    // margin is missing: the loop above stopped before looking at it. Indices 5 to 9 then copy 3
    // to 7.
    const size_t repeatFrom = out.x.size();  // Z at repeatFrom - 1 is Z at cycleStart
    const size_t edgeFrom = out.edge.size();
    size_t edgeNext = 0;
    while (edgeNext < edgeFrom && out.edge[edgeNext].index < out.cycleStart) ++edgeNext;
    // Each array in use holds exactly i values here, so the push lands at index i; arrays not in
    // use stay empty.
    auto again = [&](auto& v, size_t i) {
      if (!v.empty()) v.push_back(v[i - period]);
    };
    for (size_t i = repeatFrom - 1; i < static_cast<size_t>(most); ++i) {
      if (i % (WatchEvery * 4096) == 0 && watch.cancel != nullptr && watch.cancel->load(std::memory_order_relaxed))
        return false;
      if (i >= repeatFrom) {
        again(out.x, i), again(out.y, i), again(out.fx, i), again(out.fy, i);
        again(out.sx, i), again(out.sy, i), again(out.sfx, i), again(out.sfy, i);
      }
      // The margins of index i, those of i - period (edge is in increasing order).
      while (edgeNext < out.edge.size() && out.edge[edgeNext].index < static_cast<int64_t>(i - period)) ++edgeNext;
      // Edge points appended here are themselves read again one period later, which carries a
      // near-edge index through every repeat.
      if (edgeNext < out.edge.size() && out.edge[edgeNext].index == static_cast<int64_t>(i - period)) {
        EdgePoint e = out.edge[edgeNext];
        e.index = static_cast<int64_t>(i);
        out.edge.push_back(e);
      }
    }
    out.last = static_cast<int64_t>(out.x.size()) - 1;
    if (watch.tick) watch.tick(most, most);
    return true;
  }
  out.last = static_cast<int64_t>(out.x.size()) - 1;
  // True when the limit ended the loop, not an escape. With a limit of 5, four indices were
  // examined and last is 4; an escape at index 3 also examines four, but leaves last at 3. A limit
  // of 1 skips the loop, and Z_0 is looked at here.
  if (examined == out.last) {
    // The last index the limit needs: its escape test is the pixels' alone.
    mpfr_sqr(xx.v, x.v, MPFR_RNDN);
    mpfr_sqr(yy.v, y.v, MPFR_RNDN);
    mpfr_add(sum.v, xx.v, yy.v, MPFR_RNDN);
    edge(out.last);
  }
  if (watch.tick) watch.tick(most, most);
  return true;
}

namespace {

// Complex numbers on FloatExp, since the products of many steps outgrow a double's exponent.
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

// Some run of updates as one linear step, delta <- a delta + b dc, good while |delta| is within
// radius.
struct Merged {
  Complex a, b;
  FloatExp radius;
};

// Step x, then step y.
Merged merge(const Merged& x, const Merged& y, const FloatExp& dcMax) {
  Merged m;
  // Putting x's result into y gives y.a (x.a delta + x.b dc) + y.b dc; these are its two
  // coefficients.
  m.a = times(y.a, x.a);
  m.b = plus(times(y.a, x.b), y.b);
  // After x, |delta| is at most |A_x| |delta| + |B_x| |dc|: within y's radius when this holds.
  const FloatExp room = y.radius - absOf(x.b) * dcMax;
  const FloatExp ax = absOf(x.a);
  // With y.radius 10, |B_x| dcMax 4 and |A_x| 4, delta may be at most (10 - 4) / 4 = 1.5 before x.
  // No room left, or a zero A_x to divide by, gives a radius of zero.
  const FloatExp after = room.m > 0.0 && ax.m != 0.0 ? room / ax : FloatExp{};
  m.radius = minPositive(x.radius, after);
  return m;
}

}  // namespace

// How many updates from Z_0 are worth merging: up to the first index where a pixel at distance
// dcMax has drifted, to first order, more than 2^-19 from the reference, or the whole orbit. At
// dcMax 2^-30 that is where |dZ/dc| passes 2^11.
int64_t bilinearReach(const ReferenceOrbit& orbit, FloatExp dcMax) {
  const bool exponents = !orbit.fx.empty();
  const FloatExp far = floatexp::normalised(1.0, -19);
  // dZ_m+1/dc = 2 Z_m dZ_m/dc + 1, from dZ_0/dc = 0.
  Complex b{};
  for (int64_t m = 0; m < orbit.last; ++m) {
    const Complex z = exponents ? Complex{orbit.fx[m], orbit.fy[m]}
                                : Complex{toFloatExp(orbit.x[m]), toFloatExp(orbit.y[m])};
    b = plus(times(Complex{z.x + z.x, z.y + z.y}, b), Complex{toFloatExp(1.0), FloatExp{}});
    if (lessPositive(far, absOf(b) * dcMax)) return m + 1;
  }
  return orbit.last;
}

// Level 0 holds steps of two updates, and each level above doubles that: entry j of level k starts
// at first + j 2^(k+1). With first 1 and last 12, within reach, there are 11 single updates,
// making levels of 5, 2 and 1 steps; an odd one at the end is left out. Fewer than two singles
// give no levels.
BilinearTable buildBilinearTable(const ReferenceOrbit& orbit, bool julia, FloatExp dcMax, int64_t reach) {
  BilinearTable table;
  table.first = julia ? 0 : 1;  // a Mandelbrot orbit's Z_0 = 0 gives no linear step
  const bool exponents = !orbit.fx.empty();
  auto zOf = [&](int64_t m) {
    return exponents ? Complex{orbit.fx[m], orbit.fy[m]} : Complex{toFloatExp(orbit.x[m]), toFloatExp(orbit.y[m])};
  };
  // In a Julia set the constant is the same for every pixel, so dc has no part in an update and
  // every b is zero.
  const FloatExp one = toFloatExp(julia ? 0.0 : 1.0);
  // Single updates from first to last - 1, each delta <- 2 Z delta + dc, made as they are
  // merged into pairs, so that no level of single steps is ever held.
  auto single = [&](int64_t m) {
    const Complex z = zOf(m);
    Merged s;
    s.a = {z.x + z.x, z.y + z.y};
    s.b = {one, FloatExp{}};
    const double next2 = orbit.x[m + 1] * orbit.x[m + 1] + orbit.y[m + 1] * orbit.y[m + 1];
    // The exact update also adds delta^2, which against 2 Z delta is |delta| / |2 Z|; the radius
    // holds that to 2^-53. A step that lands near or beyond the circle gets no radius, so that an
    // escape is not stepped over.
    s.radius = next2 < EscapeMargin ? Epsilon * absOf(s.a) : FloatExp{};
    return s;
  };
  // single(m) reads Z_m+1, so the last single update starts at index last - 1 at the latest.
  const int64_t singles = std::max<int64_t>(std::min(orbit.last, reach) - table.first, 0);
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
      // Squared, the radius can be held against |delta|^2 without taking a root.
      s.radius2 = merged[j].radius * merged[j].radius;
      s.radius2Double = toDouble(s.radius2);
    }
    table.levels.push_back(std::move(steps));
  };
  if (!level.empty()) keepLevel(level);
  // Each pass joins neighbours, the earlier one first, as merge is not symmetric. It ends when a
  // single step is left.
  while (level.size() >= 2) {
    std::vector<Merged> up(level.size() / 2);
    for (size_t j = 0; j < up.size(); ++j) up[j] = merge(level[2 * j], level[2 * j + 1], dcMax);
    keepLevel(up);
    level = std::move(up);
  }
  return table;
}
