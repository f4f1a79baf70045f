// The deep kernel's scalar loop, its choice of number type as a pixel's difference grows
// and shrinks, and the factory that sends a view to the double or the deep path.
#include "render/deep.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "render/deep_tables.h"
#include "render/escape.h"
#include "render/mapping.h"

namespace {

inline double asDouble(double d) { return d; }
inline double asDouble(const FloatExp& f) { return toDouble(f); }
inline void convert(const FloatExp& from, FloatExp& to) { to = from; }
inline void convert(double from, FloatExp& to) { to = toFloatExp(from); }
inline void convert(const FloatExp& from, double& to) { to = toDouble(from); }
inline bool less(double a, double b) { return a < b; }
inline bool less(const FloatExp& a, const FloatExp& b) { return lessPositive(a, b); }
// Equal values: every FloatExp is normalised (0 with exponent 0), so a value has one form.
// Zeros of either sign are equal: no later sum, product or comparison tells them apart.
inline bool same(double a, double b) { return a == b; }
inline bool same(const FloatExp& a, const FloatExp& b) { return a.m == b.m && a.e == b.e; }

template <typename T>
const T* refX(const DeepTables& t);
template <>
const double* refX<double>(const DeepTables& t) {
  return t.orbit.x.data();
}
template <>
const FloatExp* refX<FloatExp>(const DeepTables& t) {
  return t.orbit.fx.data();
}
// Z_n - Z_0.
template <typename T>
const T* fromStartX(const DeepTables& t);
template <>
const double* fromStartX<double>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sx.data() : t.orbit.x.data();
}
template <>
const FloatExp* fromStartX<FloatExp>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sfx.data() : t.orbit.fx.data();
}
template <typename T>
const T* fromStartY(const DeepTables& t);
template <>
const double* fromStartY<double>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sy.data() : t.orbit.y.data();
}
template <>
const FloatExp* fromStartY<FloatExp>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sfy.data() : t.orbit.fy.data();
}
template <typename T>
const T* refY(const DeepTables& t);
template <>
const double* refY<double>(const DeepTables& t) {
  return t.orbit.y.data();
}
template <>
const FloatExp* refY<FloatExp>(const DeepTables& t) {
  return t.orbit.fy.data();
}

inline bool tooSmall(double dx, double dy) {
  return std::fabs(dx) < IntoExponents && std::fabs(dy) < IntoExponents;
}
inline bool largeEnough(const FloatExp& dx, const FloatExp& dy) {
  return (dx.m != 0.0 && dx.e >= IntoDoubles) || (dy.m != 0.0 && dy.e >= IntoDoubles);
}

using Pixel = DeepPixel;
// The scaled derivative's number type: exponents wherever the step is below doubles.
template <bool Switching>
using Derivative = std::conditional_t<Switching, FloatExp, double>;

// A bilinear step from the pixel's reference index, the longest whose radius holds; false
// when none does. The radii shrink as the steps grow, so the shortest is looked at first.
template <typename T, typename E = double>
bool skip(const DeepTables& t, T& dx, T& dy, const FloatExp& dcx, const FloatExp& dcy, int64_t& m,
          int64_t& count, E* ex = nullptr, E* ey = nullptr) {
  if (m < t.table.first) return false;
  const uint64_t j = static_cast<uint64_t>(m - t.table.first);
  const int levels = static_cast<int>(t.table.levels.size());
  const int top = j == 0 ? levels - 1 : std::min(levels - 1, __builtin_ctzll(j) - 1);
  const int64_t limit = t.view.limit;
  T norm;
  FloatExp normExp;
  if constexpr (std::is_same_v<T, double>) {
    norm = dx * dx + dy * dy;
  } else {
    normExp = dx * dx + dy * dy;
  }
  auto holds = [&](int level) {
    const std::vector<BilinearStep>& steps = t.table.levels[static_cast<size_t>(level)];
    const uint64_t index = j >> (level + 1);
    if (index >= steps.size() || count + (int64_t{2} << level) > limit) return false;
    if constexpr (std::is_same_v<T, double>) {
      return norm < steps[index].radius2Double;
    } else {
      return lessPositive(normExp, steps[index].radius2);
    }
  };
  int level = -1;
  while (level < top && holds(level + 1)) ++level;
  if (level < 0) return false;
  const BilinearStep& s = t.table.levels[static_cast<size_t>(level)][j >> (level + 1)];
  FloatExp fx, fy;
  convert(dx, fx), convert(dy, fy);
  const FloatExp nx = (s.ax * fx - s.ay * fy) + (s.bx * dcx - s.by * dcy);
  const FloatExp ny = (s.ax * fy + s.ay * fx) + (s.bx * dcy + s.by * dcx);
  convert(nx, dx), convert(ny, dy);
  if (ex != nullptr) {
    // dz/dc follows delta's step: d(delta)/dc = A d(delta)/dc + B, and E is it times step.
    FloatExp gx, gy;
    convert(*ex, gx), convert(*ey, gy);
    const FloatExp sx = t.view.julia ? FloatExp{} : s.bx * t.step,
                   sy = t.view.julia ? FloatExp{} : s.by * t.step;
    const FloatExp hx = (s.ax * gx - s.ay * gy) + sx;
    const FloatExp hy = (s.ax * gy + s.ay * gx) + sy;
    convert(hx, *ex), convert(hy, *ey);
  }
  const int64_t length = int64_t{2} << level;
  m += length, count += length;
  return true;
}

template <typename T>
T cycleRadius2Of(const DeepTables& t);
template <>
double cycleRadius2Of<double>(const DeepTables& t) {
  return t.cycleRadius2Double;
}
template <>
FloatExp cycleRadius2Of<FloatExp>(const DeepTables& t) {
  return t.cycleRadius2;
}

// The pass of `length` updates from index m with difference (dx, dy), made as iterate makes
// single updates: true when it comes back to (dx, dy) bit for bit having neither escaped,
// rebased, left number type T nor come where a bilinear step could be taken
// (deep_tables.h's followsCycle).
template <typename T, bool Switching>
bool comesBack(const DeepTables& t, int64_t m, const T dx0, const T dy0, const T dcx, const T dcy, int64_t length) {
  const T* zx = refX<T>(t);
  const T* zy = refY<T>(t);
  const T* sx = fromStartX<T>(t);
  const T* sy = fromStartY<T>(t);
  const T r2 = cycleRadius2Of<T>(t);
  T dx = dx0, dy = dy0;
  for (const int64_t end = m + length; m < end; ++m) {
    const T x = zx[m] + dx, y = zy[m] + dy;
    const double xd = asDouble(x), yd = asDouble(y);
    if (escapes(t, m, xd * xd + yd * yd, dx, dy)) return false;
    const T rx = sx[m] + dx, ry = sy[m] + dy;
    const T norm = dx * dx + dy * dy;
    if (m == t.orbit.last || less(rx * rx + ry * ry, norm)) return false;
    if (t.skipping && less(norm, r2)) return false;
    const T ax = (zx[m] + zx[m]) + dx, ay = (zy[m] + zy[m]) + dy;
    const T nx = (ax * dx - ay * dy) + dcx;
    dy = (ax * dy + ay * dx) + dcy;
    dx = nx;
    if constexpr (Switching) {
      if constexpr (std::is_same_v<T, double>) {
        if (tooSmall(dx, dy)) return false;
      } else {
        if (largeEnough(dx, dy)) return false;
      }
    }
  }
  return same(dx, dx0) && same(dy, dy0);
}

// Iterates the pixel in number type T until its count is known (true) or, with Switching,
// until its difference leaves the range that T is the right type for (false).
// With WithDerivative, E follows z: E <- 2 z E + step from the same z the escape test saw.
template <typename T, bool Switching, bool WithDerivative>
bool iterate(const DeepTables& t, Pixel& p) {
  using E = Derivative<Switching>;
  const T* zx = refX<T>(t);
  const T* zy = refY<T>(t);
  const T* sx = fromStartX<T>(t);
  const T* sy = fromStartY<T>(t);
  T dx, dy, dcx, dcy;
  if constexpr (std::is_same_v<T, double>) {
    dx = p.ddx, dy = p.ddy, dcx = p.ddcx, dcy = p.ddcy;
  } else {
    dx = p.dx, dy = p.dy, dcx = p.dcx, dcy = p.dcy;
  }
  E ex, ey, eOne;
  if constexpr (Switching) {
    ex = p.ex, ey = p.ey, eOne = t.view.julia ? FloatExp{} : t.step;
  } else {
    ex = p.dex, ey = p.dey, eOne = t.view.julia ? 0.0 : t.stepDouble;
  }
  const int64_t last = t.orbit.last;
  const int64_t limit = t.view.limit;
  int64_t m = p.m, count = p.count;
  bool finished = true;
  constexpr bool Exponents = !std::is_same_v<T, double>;
  const bool cycles = t.cycles;
  T savedX, savedY;
  convert(p.savedX, savedX), convert(p.savedY, savedY);
  bool saved = p.savedCount >= 0 && p.savedExponents == Exponents;
  bool stepped = p.stepped;
  int64_t savedCount = p.savedCount, rebasings = p.rebasings, nextSave = p.nextSave;
  // The pixel's own return on a reference's cycle (deep_tables.h's followsCycle), looked
  // for afresh in each number type.
  bool following = followsCycle(t);
  const int64_t period = t.orbit.period, cycleStart = t.orbit.cycleStart;
  T followedX{}, followedY{};
  int64_t followedAt = INT64_MAX, followAt = count;
  for (;;) {
    const T x = zx[m] + dx, y = zy[m] + dy;
    const double xd = asDouble(x), yd = asDouble(y);
    if (escapes(t, m, xd * xd + yd * yd, dx, dy)) break;
    if (count >= limit) break;
    if (following && m >= cycleStart) {
      if (m > followedAt && same(dx, followedX) && same(dy, followedY) && (m - followedAt) % period == 0) {
        if (comesBack<T, Switching>(t, m, dx, dy, dcx, dcy, m - followedAt)) {
          count = limit;
          break;
        }
        following = false;
      } else if (count >= followAt) {
        followedX = dx, followedY = dy, followedAt = m, followAt = count + count / 4 + 1;
      }
    }
    // Rebasing: nearer the reference's start than the point of it followed, or at its end.
    const T rx = sx[m] + dx, ry = sy[m] + dy;
    if (m == last || less(rx * rx + ry * ry, dx * dx + dy * dy)) {
      dx = rx, dy = ry, m = 0;
      if (cycles) {
        if (saved && same(dx, savedX) && same(dy, savedY) && count > savedCount) {
          const int64_t ahead = afterCycles(count, count - savedCount, stepped, limit, t.wants.distance);
          // The saved state is also the one at the same place of each later pass.
          savedCount += ahead - count;
          count = ahead;
          if (count == limit) break;
        } else if (++rebasings >= nextSave) {
          savedX = dx, savedY = dy, saved = true;
          savedCount = count, stepped = false;
          nextSave = rebasings + rebasings / 4 + 1;
        }
      }
      if constexpr (Switching && std::is_same_v<T, double>) {
        if (tooSmall(dx, dy)) {
          finished = false;
          break;
        }
      }
    }
    // Bilinear steps where a pixel starts on the reference (first and after each rebasing)
    // and every SkipEvery updates after that: as many as hold, one after the other.
    if (t.skipping && ((m - t.table.first) & (SkipEvery - 1)) == 0) {
      bool jumped = false;
      while (skip(t, dx, dy, p.dcx, p.dcy, m, count, WithDerivative ? &ex : nullptr,
                  WithDerivative ? &ey : nullptr))
        jumped = true;
      if (jumped) {
        stepped = true;
        continue;
      }
    }
    if constexpr (WithDerivative) {
      if constexpr (Switching) {
        const FloatExp zxe = toFloatExp(xd), zye = toFloatExp(yd);
        const FloatExp u = zxe * ex - zye * ey, v = zxe * ey + zye * ex;
        ex = (u + u) + eOne, ey = v + v;
      } else {
        const double u = xd * ex - yd * ey, v = xd * ey + yd * ex;
        ex = (u + u) + eOne, ey = v + v;
      }
    }
    const T ax = (zx[m] + zx[m]) + dx, ay = (zy[m] + zy[m]) + dy;
    const T nx = (ax * dx - ay * dy) + dcx;
    dy = (ax * dy + ay * dx) + dcy;
    dx = nx;
    ++m, ++count;
    if constexpr (Switching) {
      if constexpr (std::is_same_v<T, double>) {
        if (tooSmall(dx, dy)) {
          finished = false;
          break;
        }
      } else {
        if (largeEnough(dx, dy)) {
          finished = false;
          break;
        }
      }
    }
  }
  p.m = m, p.count = count;
  if constexpr (Switching) {
    p.ex = ex, p.ey = ey;
  } else {
    p.dex = ex, p.dey = ey;
  }
  if (saved) {
    convert(savedX, p.savedX), convert(savedY, p.savedY);
    p.savedCount = savedCount, p.savedExponents = Exponents;
  }
  p.stepped = stepped, p.rebasings = rebasings, p.nextSave = nextSave;
  if constexpr (std::is_same_v<T, double>) {
    p.dx = toFloatExp(dx), p.dy = toFloatExp(dy);
    p.ddx = dx, p.ddy = dy;
  } else {
    p.dx = dx, p.dy = dy;
    p.ddx = toDouble(dx), p.ddy = toDouble(dy);
  }
  return finished;
}

// The pixel's state at its start: the sample's offsets (deep_tables.h) as its difference
// (Julia) or its dc.
void startOf(const DeepTables& t, int32_t r, int32_t k, Pixel& p) {
  p = Pixel{};
  const auto sr = static_cast<size_t>(r), sk = static_cast<size_t>(k);
  const FloatExp ox = offsetX(t, sr, sk), oy = offsetY(t, sr, sk);
  const double dox = offsetXDouble(t, sr, sk), doy = offsetYDouble(t, sr, sk);
  if (t.view.julia) {
    p.dx = ox, p.dy = oy, p.ddx = dox, p.ddy = doy;
    p.ex = t.step, p.dex = t.stepDouble;
  } else {
    p.dcx = ox, p.dcy = oy, p.ddcx = dox, p.ddcy = doy;
  }
}

// The results of a pixel whose count is known, at out's index i.
void resultsOf(const DeepTables& t, const Pixel& p, int32_t r, int32_t k, const KernelRows& out, size_t i) {
  out.counts[i] = static_cast<uint32_t>(p.count);
  if (out.smooth == nullptr && out.distance == nullptr) return;
  EscapeState s;
  s.count = static_cast<uint32_t>(p.count);
  if (t.exponents) {
    s.zx = toDouble(t.orbit.fx[static_cast<size_t>(p.m)] + p.dx),
    s.zy = toDouble(t.orbit.fy[static_cast<size_t>(p.m)] + p.dy);
    s.dx = toDouble(p.ex), s.dy = toDouble(p.ey);
  } else {
    s.zx = t.orbit.x[static_cast<size_t>(p.m)] + p.ddx, s.zy = t.orbit.y[static_cast<size_t>(p.m)] + p.ddy;
    s.dx = p.dex, s.dy = p.dey;
  }
  finishDeep(t, s, r, k, out, i);
}

// The sample of sample row r and sample column k (deep_tables.h's offsets), its results at
// out's index i.
template <bool WithDerivative>
void sampleOf(const DeepTables& t, int32_t r, int32_t k, const KernelRows& out, size_t i) {
  Pixel p;
  startOf(t, r, k, p);
  if (!t.exponents) {
    iterate<double, false, WithDerivative>(t, p);
  } else {
    bool small = !largeEnough(p.dx, p.dy);
    while (!(small ? iterate<FloatExp, true, WithDerivative>(t, p)
                   : iterate<double, true, WithDerivative>(t, p)))
      small = !small;
  }
  resultsOf(t, p, r, k, out, i);
}

class DeepKernel final : public Kernel {
 public:
  DeepKernel(std::unique_ptr<DeepTables> t, bool vectors, std::string why)
      : t_(std::move(t)), vectors_(vectors), why_(std::move(why)) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    if (vectors_ && !t_->following)
      simdDeepRows(*t_, firstRow, rows, out);
    else
      scalarDeepRows(*t_, firstRow, rows, out);
  }
  KernelWants wants() const override { return t_->wants; }
  // The reference reaches the limit without escaping.
  bool referenceStaysInside() const { return t_->orbit.last + 1 >= t_->view.limit; }
  std::string describe() const override {
    std::string how = "perturbation, " + std::to_string(t_->orbit.bits) + "-bit reference";
    if (!t_->view.referenceXDecimal.empty()) how += " at the view's reference point";
    if (t_->exponents) how += ", extended exponent";
    if (t_->skipping) how += ", bilinear steps";
    how += vectors_ && !t_->following ? std::string(", ") + simdTargetName() : ", scalar";
    if (t_->following)
      how += ", the reference on a cycle of period " + std::to_string(t_->orbit.period) + " that attracts";
    return how + why_;
  }

 private:
  std::unique_ptr<DeepTables> t_;
  bool vectors_;
  std::string why_;  // why the picture is not drawn in doubles
};

}  // namespace

void finishDeep(const DeepTables& t, const EscapeState& state, int32_t r, int32_t k, const KernelRows& out,
                size_t i) {
  // c in doubles serves the few finishing steps of a z already past 2.
  const RenderView& v = t.view;
  const auto sr = static_cast<size_t>(r), sk = static_cast<size_t>(k);
  const double cx = v.julia ? v.juliaX : v.centreX + offsetXDouble(t, sr, sk);
  const double cy = v.julia ? v.juliaY : v.centreY + offsetYDouble(t, sr, sk);
  float* smooth = out.smooth != nullptr ? out.smooth + i : nullptr;
  float* distance = out.distance != nullptr ? out.distance + i : nullptr;
  const double step = t.stepDouble;
  // dz/dc itself where doubles hold it through the finishing steps (about 2^40 more): the
  // double kernel's own formula.
  constexpr double MostUnscaled = 0x1p400;
  if (step > 0x1p-1000 && std::fabs(state.dx) < MostUnscaled * step &&
      std::fabs(state.dy) < MostUnscaled * step) {
    EscapeState unscaled = state;
    unscaled.dx = state.dx / step, unscaled.dy = state.dy / step;
    finishEscape(unscaled, cx, cy, v.limit, v.julia, step, smooth, distance);
    return;
  }
  // Else E itself, in pixel widths already. Its update E <- 2 z E + step loses the added
  // step below 2^-400 of the rest, so the finishing steps run as a Julia picture's.
  finishEscape(state, cx, cy, v.limit, true, 1.0, smooth, distance);
}

bool bilinearSteps(const DeepTables& t, double& dx, double& dy, double dcx, double dcy, int64_t& m,
                   int64_t& count, double* ex, double* ey) {
  const FloatExp fcx = toFloatExp(dcx), fcy = toFloatExp(dcy);
  bool jumped = false;
  while (skip(t, dx, dy, fcx, fcy, m, count, ex, ey)) jumped = true;
  return jumped;
}

int64_t afterCycles(int64_t count, int64_t period, bool stepped, int64_t limit, bool derivative) {
  // A step of the first pass ended by its end: c + length <= count. The same step k passes
  // later holds while count + k * period <= limit. Reaching the limit there, the plain loop
  // stops at its next test of the count.
  if (!stepped) return limit;
  return derivative ? count : count + (limit - count) / period * period;
}

void scalarDeepRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  const int32_t n = t.wants.samples;
  size_t i = 0;
  for (int32_t r = firstRow; r < firstRow + rows; ++r)
    for (int32_t k = 0; k < t.view.width; ++k)
      for (int32_t sr = r * n; sr < (r + 1) * n; ++sr)
        for (int32_t sk = k * n; sk < (k + 1) * n; ++sk, ++i)
          out.distance != nullptr ? sampleOf<true>(t, sr, sk, out, i) : sampleOf<false>(t, sr, sk, out, i);
}

bool startDeepPixel(const DeepTables& t, int32_t r, int32_t k, DeepPixel& p) {
  startOf(t, r, k, p);
  return largeEnough(p.dx, p.dy) || smallDeepPixel(t, p);
}

bool smallDeepPixel(const DeepTables& t, DeepPixel& p) {
  return iterate<FloatExp, true, false>(t, p);
}

void deepPixelResults(const DeepTables& t, const DeepPixel& p, int32_t r, int32_t k, const KernelRows& out,
                      size_t i) {
  resultsOf(t, p, r, k, out, i);
}

namespace {

// The pixel step against the larger of 1, |X| and |Y|.
double relativeStep(const RenderView& view) {
  return pixelStep(view) / std::max({1.0, std::fabs(view.centreX), std::fabs(view.centreY)});
}
bool pastDoubles(const RenderView& view) { return !(relativeStep(view) >= 0x1p-40); }
// Past the program's own limit a pixel's long orbit in doubles carries the rounding of its
// point, 2^-53 of |c| and so many thousandths of a pixel once the step is small, where one
// perturbed from an exact reference carries 2^-53 of its difference alone. Measured on the
// seahorse valley (64x48, 300 pixels each against direct MPFR iteration, limits 1000 to
// 20000): the double path 293-296 equal at zooms 3e4 to 1e6 and 275-280 at 1e8 to 1e10, the
// deep path 299-300; at zoom 100 to 3000, 297-299 against 299-300; at zoom 1 both 300. The
// border is the program's deepest step (zoom 32767 at 180 pixels, about 2^-20): shallower
// pictures at high limits stay the double kernel's, which are many pictures' known bytes.
constexpr int32_t MostExactDoubleLimit = 256;
// Only z^2 + c has a deep path; other formulas stay in doubles until they cannot resolve.
bool moreExactDeep(const RenderView& view) {
  return view.formula.kind == FormulaKind::Mandelbrot && view.limit > MostExactDoubleLimit &&
         !(relativeStep(view) >= 0x1p-20);
}

// Whether the orbit ends on a cycle that attracts (|the product of 2 Z round it| < 1): the
// reference is inside a minibrot or the cardioid, and so are most pixels beside it.
bool attractingCycle(const ReferenceOrbit& orbit) {
  if (orbit.period <= 0) return false;
  const bool exponents = !orbit.fx.empty();
  FloatExp product = toFloatExp(1.0);
  for (int64_t k = orbit.cycleStart; k < orbit.cycleStart + orbit.period; ++k) {
    const size_t i = static_cast<size_t>(k);
    const FloatExp zx = exponents ? orbit.fx[i] : toFloatExp(orbit.x[i]);
    const FloatExp zy = exponents ? orbit.fy[i] : toFloatExp(orbit.y[i]);
    product = product * squareRoot(zx * zx + zy * zy) * toFloatExp(2.0);
  }
  return lessPositive(product, toFloatExp(1.0));
}

}  // namespace

bool drawsDeep(const RenderView& view) { return pastDoubles(view) || moreExactDeep(view); }

std::unique_ptr<Kernel> makeDeepKernel(const RenderView& view, const DeepOptions& options) {
  auto t = std::make_unique<DeepTables>();
  t->view = view;
  t->wants = options.wants;
  t->wants.samples = std::clamp(t->wants.samples, 1, MaxSamples);
  const long bits = referenceBitsOf(view);
  const FloatExp step = pixelStep(view, bits);
  // The smallest difference a pixel starts with is half a step; below doubles' normal range
  // (with room for the growth of a few updates) the differences need exponents.
  t->exponents = step.e < IntoDoubles;
  // The table costs about 130 bytes an index of the reference while it is made; past this
  // many indices (a limit of millions on a reference that never escapes) pixels go without.
  constexpr int64_t MostSkippingIndices = int64_t{1} << 23;
  t->skipping = options.skipping && view.limit <= MostSkippingIndices;
  t->cycles = options.cycles;
  // The bilinear steps are Mandelbrot's: the other formulas go by single updates.
  const bool otherFormula = view.formula.kind != FormulaKind::Mandelbrot;
  if (otherFormula) t->skipping = false;
  if (options.shared == nullptr || !copySharedReference(*options.shared, view, bits, t->exponents, t->orbit))
    if (!computeReference(referenceView(view), bits, t->exponents, t->orbit, options.watch)) return nullptr;
  t->step = step, t->stepDouble = toDouble(step);
  PointOffsets o = offsetsOf(view, t->wants.samples, step);
  const bool elsewhere = o.elsewhere;
  t->rowOffset = std::move(o.rowX), t->columnOffset = std::move(o.columnY);
  t->rowOffsetY = std::move(o.rowY), t->columnOffsetX = std::move(o.columnX);
  auto doubles = [](const std::vector<FloatExp>& f, std::vector<double>& d) {
    d.resize(f.size());
    for (size_t i = 0; i < f.size(); ++i) d[i] = toDouble(f[i]);
  };
  doubles(t->rowOffset, t->rowOffsetDouble), doubles(t->columnOffset, t->columnOffsetDouble);
  doubles(t->rowOffsetY, t->rowOffsetYDouble), doubles(t->columnOffsetX, t->columnOffsetXDouble);
  // The loops' c in doubles is the view's centre and a pixel's offset: from the reference.
  if (elsewhere) {
    const RenderView at = referenceView(view);
    t->view.centreX = at.centreX, t->view.centreY = at.centreY;
  }
  if (t->skipping) {
    // The farthest pixel from the reference: half the diagonal, rounded up, from the centre;
    // from another point, the farther end of the rows and of the columns, and a step more.
    FloatExp corner = toFloatExp(0.5 * std::hypot(view.width, view.height) + 1.0) * step;
    if (elsewhere) {
      auto farther = [](const std::vector<FloatExp>& f) {
        if (f.empty()) return FloatExp{};
        const FloatExp a = magnitude(f.front()), b = magnitude(f.back());
        return lessPositive(a, b) ? b : a;
      };
      // A turned picture's parts: the farther ends of both, whose sum bounds the corner.
      auto bound = [&](const std::vector<FloatExp>& a, const std::vector<FloatExp>& b) {
        return b.empty() ? farther(a) : a.empty() ? farther(b) : farther(a) + farther(b);
      };
      const FloatExp x = bound(t->rowOffset, t->columnOffsetX), y = bound(t->rowOffsetY, t->columnOffset);
      corner = squareRoot(x * x + y * y) * toFloatExp(1.0 + 0x1p-20) + step;
    }
    // A reference elsewhere is a deeper picture's: its orbit goes on far past where these
    // pixels leave it, and steps there would be made for none of them.
    const int64_t reach = elsewhere && !view.julia ? bilinearReach(t->orbit, corner) : INT64_MAX;
    t->table = buildBilinearTable(t->orbit, view.julia, view.julia ? FloatExp{} : corner, reach);
  }
  if (otherFormula) return makeFormulaDeepKernel(std::move(t));
  t->following = t->cycles && attractingCycle(t->orbit);
  if (t->following && t->skipping && !t->table.levels.empty()) {
    const std::vector<BilinearStep>& shortest = t->table.levels.front();
    for (size_t j = 0; j < shortest.size(); ++j) {
      if (t->table.first + 2 * static_cast<int64_t>(j) < t->orbit.cycleStart) continue;
      if (lessPositive(t->cycleRadius2, shortest[j].radius2)) t->cycleRadius2 = shortest[j].radius2;
      t->cycleRadius2Double = std::max(t->cycleRadius2Double, shortest[j].radius2Double);
    }
  }
  // Past doubles the lanes carry the differences that doubles hold, the scalar loop the
  // others; the distance's scaled derivative is below doubles there, and stays scalar.
  const bool vectors = options.vectors && !(t->exponents && t->wants.distance);
  const char* why = pastDoubles(view)     ? " (the pixels are finer than doubles resolve)"
                    : moreExactDeep(view) ? " (more exact than doubles past limit 256)"
                                          : "";
  return std::make_unique<DeepKernel>(std::move(t), vectors, why);
}

namespace {

// The double kernel with the reason it was chosen beside its own description.
class ChosenDoubleKernel final : public Kernel {
 public:
  ChosenDoubleKernel(std::unique_ptr<Kernel> inner, std::string why) : inner_(std::move(inner)), why_(std::move(why)) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    inner_->countRows(firstRow, rows, out);
  }
  KernelWants wants() const override { return inner_->wants(); }
  std::string describe() const override { return inner_->describe() + why_; }

 private:
  std::unique_ptr<Kernel> inner_;
  std::string why_;
};

}  // namespace

std::unique_ptr<Kernel> makeKernel(const RenderView& view, const DeepOptions& options) {
  auto inDoubles = [&] {
    return makeDoubleKernel(view, options.wants, mapPoints(view, std::clamp(options.wants.samples, 1, MaxSamples)));
  };
  if (!drawsDeep(view)) return inDoubles();
  std::unique_ptr<Kernel> deep = makeDeepKernel(view, options);
  if (deep == nullptr || pastDoubles(view)) return deep;
  // Where doubles still resolve the pixels and the reference never leaves (the centre is
  // inside), most pixels are inside too: the double kernel's exact short-cut for cycles ends
  // them early, where perturbation from an orbit that never rebases them iterates every one
  // to the limit (an interior view at 1e9, 640x360, limit 100000: about 0.05 s against 35 s).
  if (static_cast<const DeepKernel&>(*deep).referenceStaysInside())
    return std::make_unique<ChosenDoubleKernel>(inDoubles(), " (the centre is inside: doubles end its cycles early)");
  return deep;
}
