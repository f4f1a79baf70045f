// The deep kernel's scalar loop, its choice of number type as a pixel's difference grows
// and shrinks, and the factory that sends a view to the double or the deep path.
#include "render/deep.h"

#include <algorithm>
#include <cmath>

#include "render/deep_tables.h"

namespace {

// Switching between doubles and exponents, with room between the two so that a pixel near
// the edge does not switch at every update: exponents below 2^-920, doubles from 2^-900.
constexpr int64_t IntoDoubles = -900;
constexpr double IntoExponents = 0x1p-920;

inline double asDouble(double d) { return d; }
inline double asDouble(const FloatExp& f) { return toDouble(f); }
inline void convert(const FloatExp& from, FloatExp& to) { to = from; }
inline void convert(double from, FloatExp& to) { to = toFloatExp(from); }
inline void convert(const FloatExp& from, double& to) { to = toDouble(from); }
inline bool less(double a, double b) { return a < b; }
inline bool less(const FloatExp& a, const FloatExp& b) { return lessPositive(a, b); }

template <typename T>
const T* refX(const DeepTables& t);
template <>
const double* refX<double>(const DeepTables& t) { return t.orbit.x.data(); }
template <>
const FloatExp* refX<FloatExp>(const DeepTables& t) { return t.orbit.fx.data(); }
// Z_n - Z_0.
template <typename T>
const T* fromStartX(const DeepTables& t);
template <>
const double* fromStartX<double>(const DeepTables& t) { return t.view.julia ? t.orbit.sx.data() : t.orbit.x.data(); }
template <>
const FloatExp* fromStartX<FloatExp>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sfx.data() : t.orbit.fx.data();
}
template <typename T>
const T* fromStartY(const DeepTables& t);
template <>
const double* fromStartY<double>(const DeepTables& t) { return t.view.julia ? t.orbit.sy.data() : t.orbit.y.data(); }
template <>
const FloatExp* fromStartY<FloatExp>(const DeepTables& t) {
  return t.view.julia ? t.orbit.sfy.data() : t.orbit.fy.data();
}
template <typename T>
const T* refY(const DeepTables& t);
template <>
const double* refY<double>(const DeepTables& t) { return t.orbit.y.data(); }
template <>
const FloatExp* refY<FloatExp>(const DeepTables& t) { return t.orbit.fy.data(); }

inline bool tooSmall(double dx, double dy) { return std::fabs(dx) < IntoExponents && std::fabs(dy) < IntoExponents; }
inline bool largeEnough(const FloatExp& dx, const FloatExp& dy) {
  return (dx.m != 0.0 && dx.e >= IntoDoubles) || (dy.m != 0.0 && dy.e >= IntoDoubles);
}

struct Pixel {
  FloatExp dx, dy, dcx, dcy;  // with exponents; in doubles when the number type is double
  double ddx = 0, ddy = 0, ddcx = 0, ddcy = 0;
  int64_t m = 0;
  int64_t count = 1;
};

// A bilinear step from the pixel's reference index, the longest whose radius holds; false
// when none does. The radii shrink as the steps grow, so the shortest is looked at first.
template <typename T>
bool skip(const DeepTables& t, T& dx, T& dy, const FloatExp& dcx, const FloatExp& dcy, int64_t& m,
          int64_t& count) {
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
  const int64_t length = int64_t{2} << level;
  m += length, count += length;
  return true;
}

// Iterates the pixel in number type T until its count is known (true) or, with Switching,
// until its difference leaves the range that T is the right type for (false).
template <typename T, bool Switching>
bool iterate(const DeepTables& t, Pixel& p) {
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
  const int64_t last = t.orbit.last;
  const int64_t limit = t.view.limit;
  int64_t m = p.m, count = p.count;
  bool finished = true;
  for (;;) {
    const T x = zx[m] + dx, y = zy[m] + dy;
    const double xd = asDouble(x), yd = asDouble(y);
    if (xd * xd + yd * yd > 4.0) break;
    if (count >= limit) break;
    // Rebasing: nearer the reference's start than the point of it followed, or at its end.
    const T rx = sx[m] + dx, ry = sy[m] + dy;
    if (m == last || less(rx * rx + ry * ry, dx * dx + dy * dy)) {
      dx = rx, dy = ry, m = 0;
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
      while (skip(t, dx, dy, p.dcx, p.dcy, m, count)) jumped = true;
      if (jumped) continue;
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
  if constexpr (std::is_same_v<T, double>) {
    p.dx = toFloatExp(dx), p.dy = toFloatExp(dy);
    p.ddx = dx, p.ddy = dy;
  } else {
    p.dx = dx, p.dy = dy;
    p.ddx = toDouble(dx), p.ddy = toDouble(dy);
  }
  return finished;
}

uint32_t pixelCount(const DeepTables& t, int32_t r, int32_t k) {
  Pixel p;
  const FloatExp ox = t.rowOffset[static_cast<size_t>(r)], oy = t.columnOffset[static_cast<size_t>(k)];
  const double dox = t.rowOffsetDouble[static_cast<size_t>(r)], doy = t.columnOffsetDouble[static_cast<size_t>(k)];
  if (t.view.julia) {
    p.dx = ox, p.dy = oy, p.ddx = dox, p.ddy = doy;
  } else {
    p.dcx = ox, p.dcy = oy, p.ddcx = dox, p.ddcy = doy;
  }
  if (!t.exponents) {
    iterate<double, false>(t, p);
  } else {
    bool small = !largeEnough(p.dx, p.dy);
    while (!(small ? iterate<FloatExp, true>(t, p) : iterate<double, true>(t, p))) small = !small;
  }
  return static_cast<uint32_t>(p.count);
}

class DeepKernel final : public Kernel {
 public:
  explicit DeepKernel(std::unique_ptr<DeepTables> t, bool vectors) : t_(std::move(t)), vectors_(vectors) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    if (vectors_)
      simdDeepCounts(*t_, firstRow, rows, out.counts);
    else
      scalarDeepCounts(*t_, firstRow, rows, out.counts);
  }
  std::string describe() const override {
    std::string how = "perturbation, " + std::to_string(t_->orbit.bits) + "-bit reference";
    if (t_->exponents) how += ", extended exponent";
    if (t_->skipping) how += ", bilinear steps";
    how += vectors_ ? std::string(", ") + simdTargetName() : ", scalar";
    return how;
  }

 private:
  std::unique_ptr<DeepTables> t_;
  bool vectors_;
};

}  // namespace

bool bilinearSteps(const DeepTables& t, double& dx, double& dy, double dcx, double dcy, int64_t& m, int64_t& count) {
  const FloatExp fcx = toFloatExp(dcx), fcy = toFloatExp(dcy);
  bool jumped = false;
  while (skip(t, dx, dy, fcx, fcy, m, count)) jumped = true;
  return jumped;
}

void scalarDeepCounts(const DeepTables& t, int32_t firstRow, int32_t rows, uint32_t* counts) {
  for (int32_t r = firstRow; r < firstRow + rows; ++r)
    for (int32_t k = 0; k < t.view.width; ++k) *counts++ = pixelCount(t, r, k);
}

bool drawsDeep(const RenderView& view) {
  const double shorter = static_cast<double>(std::min(view.width, view.height));
  const double step = (0.024 / view.zoom) * (180.0 / shorter);
  const double scale = std::max({1.0, std::fabs(view.centreX), std::fabs(view.centreY)});
  return !(step >= 0x1p-40 * scale);
}

std::unique_ptr<Kernel> makeDeepKernel(const RenderView& view, const DeepOptions& options) {
  auto t = std::make_unique<DeepTables>();
  t->view = view;
  const long bits = referenceBits(view);
  const FloatExp step = pixelStep(view, bits);
  // The smallest difference a pixel starts with is half a step; below doubles' normal range
  // (with room for the growth of a few updates) the differences need exponents.
  t->exponents = step.e < IntoDoubles;
  // The table costs about 130 bytes an index of the reference while it is made; past this
  // many indices (a limit of millions on a reference that never escapes) pixels go without.
  constexpr int64_t MostSkippingIndices = int64_t{1} << 23;
  t->skipping = options.skipping && view.limit <= MostSkippingIndices;
  if (!computeReference(view, bits, t->exponents, t->orbit, options.watch)) return nullptr;
  auto offsets = [&](int32_t n, std::vector<FloatExp>& f, std::vector<double>& d) {
    f.resize(static_cast<size_t>(n)), d.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      f[static_cast<size_t>(i)] = toFloatExp(i - n / 2.0) * step;
      d[static_cast<size_t>(i)] = toDouble(f[static_cast<size_t>(i)]);
    }
  };
  offsets(view.height, t->rowOffset, t->rowOffsetDouble);
  offsets(view.width, t->columnOffset, t->columnOffsetDouble);
  if (t->skipping) {
    // The farthest pixel from the centre: half the diagonal, rounded up.
    const FloatExp corner = toFloatExp(0.5 * std::hypot(view.width, view.height) + 1.0) * step;
    t->table = buildBilinearTable(t->orbit, view.julia, view.julia ? FloatExp{} : corner);
  }
  const bool vectors = options.vectors && !t->exponents;
  return std::make_unique<DeepKernel>(std::move(t), vectors);
}

std::unique_ptr<Kernel> makeKernel(const RenderView& view, const DeepOptions& options) {
  return drawsDeep(view) ? makeDeepKernel(view, options) : makeDoubleKernel(view);
}
