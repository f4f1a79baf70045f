// The deep kernel of the formulas beyond z^2 + c: perturbation from the one reference orbit
// (computed by render/formula.h's description in MPFR), a pixel's difference d = z - Z
// updated as d <- f(Z + d) - f(Z) + dc in the form that keeps its digits, with rebasing as
// the Mandelbrot loop has it (to the reference's start whenever |z - Z_0| < |d| or the
// reference ends). The absolute values take the published case analysis for
// |X + x| - |X|, which never subtracts two large numbers of nearly one size; z^D takes the
// binomial expansion in d, by Horner's rule, from the reference's powers. The escape test
// is the Mandelbrot loop's (deep_tables.h's escapes), exact where z sits on |z| = 2. One number type a
// picture: doubles, or doubles with exponents of their own where the differences fall
// below doubles' range. Bilinear steps and the cycle short-cut are the Mandelbrot loop's.
// With the distance a pixel carries its derivative scaled by the pixel step, E = J step
// (deep_tables.h), in the picture's number type, updated by render/formula.h's
// derivativeUpdate from the z the escape test saw, in that type.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "render/deep_tables.h"

namespace {

inline bool nonNegative(double a) { return a >= 0.0; }
inline bool nonNegative(const FloatExp& a) { return a.m >= 0.0; }
inline bool positive(double a) { return a > 0.0; }
inline bool positive(const FloatExp& a) { return a.m > 0.0; }
inline double absOf(double a) { return std::fabs(a); }
inline FloatExp absOf(const FloatExp& a) { return magnitude(a); }
inline double asDouble(double d) { return d; }
inline double asDouble(const FloatExp& f) { return toDouble(f); }
inline bool less(double a, double b) { return a < b; }
inline bool less(const FloatExp& a, const FloatExp& b) { return lessPositive(a, b); }
inline double fromDouble(double d, double) { return d; }
inline FloatExp fromDouble(double d, const FloatExp&) { return toFloatExp(d); }
inline double stepOf(const DeepTables& t, double) { return t.stepDouble; }
inline FloatExp stepOf(const DeepTables& t, const FloatExp&) { return t.step; }

// |c + d| - |c| without cancellation: by the signs of c and c + d.
template <typename T>
T diffAbs(const T& c, const T& d) {
  const T s = c + d;
  if (nonNegative(c)) return nonNegative(s) ? d : -((c + c) + d);
  return positive(s) ? (c + c) + d : -d;
}

// The arithmetic of render/formula.h's derivativeUpdate in the picture's number type.
template <typename T>
struct PlainArith {
  static T add(const T& a, const T& b) { return a + b; }
  static T sub(const T& a, const T& b) { return a - b; }
  static T mul(const T& a, const T& b) { return a * b; }
  static T neg(const T& a) { return -a; }
  static T flip(const T& s, const T& b) { return nonNegative(s) ? b : -b; }
};

template <typename T>
struct Orbit {
  const T *x, *y, *sx, *sy;
};
Orbit<double> orbitOf(const DeepTables& t, double) {
  const ReferenceOrbit& o = t.orbit;
  return {o.x.data(), o.y.data(), t.view.julia ? o.sx.data() : o.x.data(), t.view.julia ? o.sy.data() : o.y.data()};
}
Orbit<FloatExp> orbitOf(const DeepTables& t, const FloatExp&) {
  const ReferenceOrbit& o = t.orbit;
  return {o.fx.data(), o.fy.data(), t.view.julia ? o.sfx.data() : o.fx.data(),
          t.view.julia ? o.sfy.data() : o.fy.data()};
}

// d <- f(Z + d) - f(Z) + dc for formula F, Z = (X, Y), d = (a, b).
template <FormulaKind F, typename T>
void perturb(T& a, T& b, const T& X, const T& Y, const T& dcx, const T& dcy, int32_t power) {
  if constexpr (F == FormulaKind::Multibrot) {
    // (Z + d)^D - Z^D = d (C(D,1) Z^(D-1) + d (C(D,2) Z^(D-2) + ... + d)).
    T px[MaxMultibrotPower], py[MaxMultibrotPower];  // Z^j
    px[0] = fromDouble(1.0, X), py[0] = fromDouble(0.0, X);
    for (int32_t j = 1; j < power; ++j)
      px[j] = px[j - 1] * X - py[j - 1] * Y, py[j] = px[j - 1] * Y + py[j - 1] * X;
    T ux = fromDouble(1.0, X), uy = fromDouble(0.0, X);
    double binomial = 1.0;  // C(D, k), from k = D down
    for (int32_t k = power - 1; k >= 1; --k) {
      binomial = binomial * (k + 1) / (power - k);
      const T bx = fromDouble(binomial, X);
      const T nx = (ux * a - uy * b) + bx * px[power - k];
      uy = (ux * b + uy * a) + bx * py[power - k];
      ux = nx;
    }
    const T na = (ux * a - uy * b) + dcx;
    b = (ux * b + uy * a) + dcy;
    a = na;
  } else {
    // The square's differences: Re (Z + d)^2 - Re Z^2 and (x y) - (X Y).
    const T re = ((X + X) + a) * a - ((Y + Y) + b) * b;
    const T p = (X * b + Y * a) + a * b;
    T na;
    if constexpr (F == FormulaKind::Celtic || F == FormulaKind::Buffalo) {
      na = diffAbs(X * X - Y * Y, re) + dcx;
    } else {
      na = re + dcx;
    }
    if constexpr (F == FormulaKind::BurningShip || F == FormulaKind::Buffalo) {
      const T q = diffAbs(X * Y, p);
      b = (q + q) + dcy;
    } else if constexpr (F == FormulaKind::Tricorn) {
      b = dcy - (p + p);
    } else if constexpr (F == FormulaKind::PerpendicularBurningShip) {
      // 2 (x |y| - X |Y|) = 2 (X (|Y + b| - |Y|) + a |Y + b|).
      const T q = X * diffAbs(Y, b) + a * absOf(Y + b);
      b = (q + q) + dcy;
    } else {
      b = (p + p) + dcy;
    }
    a = na;
  }
}

struct Sample {
  uint32_t count = 1;
  double zx = 0.0, zy = 0.0;  // z where the loop ended
  double dx = 0.0, dy = 0.0, ex = 0.0, ey = 0.0;  // E there (EscapeState's)
};

template <FormulaKind F, bool WithDerivative, typename T>
Sample iterate(const DeepTables& t, const T& ox, const T& oy) {
  const Orbit<T> z = orbitOf(t, ox);
  const bool julia = t.view.julia;
  const T zero = fromDouble(0.0, ox);
  T a = julia ? ox : zero, b = julia ? oy : zero;
  const T dcx = julia ? zero : ox, dcy = julia ? zero : oy;
  const int64_t last = t.orbit.last, limit = t.view.limit;
  const int32_t power = t.view.formula.power;
  int64_t m = 0, count = 1;
  double xd = 0.0, yd = 0.0;
  // E: the Jacobian's columns times step, from step times the identity for Julia.
  const T step = stepOf(t, ox);
  const T one = julia ? zero : step, powerT = fromDouble(static_cast<double>(power), ox);
  T ex1 = julia ? step : zero, ey1 = zero, ex2 = zero, ey2 = julia ? step : zero;
  for (;;) {
    const T x = z.x[m] + a, y = z.y[m] + b;
    xd = asDouble(x), yd = asDouble(y);
    // Near |z| = 2 from the reference's exact margin, as the Mandelbrot loop tests it.
    if (escapes(t, m, xd * xd + yd * yd, a, b)) break;
    if (count >= limit) break;
    const T rx = z.sx[m] + a, ry = z.sy[m] + b;
    if (m == last || less(rx * rx + ry * ry, a * a + b * b)) a = rx, b = ry, m = 0;
    // From z in the picture's number type: a part of z below doubles' range (z near the
    // real axis past 1e-308) keeps the sign that the folds turn the derivative by.
    if constexpr (WithDerivative) derivativeUpdate<F>(PlainArith<T>{}, x, y, x * x, y * y, ex1, ey1, ex2, ey2, one, powerT, power);
    perturb<F>(a, b, z.x[m], z.y[m], dcx, dcy, power);
    ++m, ++count;
  }
  Sample s;
  s.count = static_cast<uint32_t>(count);
  s.zx = xd, s.zy = yd;
  s.dx = asDouble(ex1), s.dy = asDouble(ey1), s.ex = asDouble(ex2), s.ey = asDouble(ey2);
  return s;
}

class FormulaDeepKernel final : public Kernel {
 public:
  explicit FormulaDeepKernel(std::unique_ptr<DeepTables> t) : t_(std::move(t)) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    withFormula(t_->view.formula.kind, [&](auto f) {
      if (out.distance != nullptr)
        rowsOf<decltype(f)::value, true>(firstRow, rows, out);
      else
        rowsOf<decltype(f)::value, false>(firstRow, rows, out);
    });
  }
  KernelWants wants() const override { return t_->wants; }
  std::string describe() const override {
    std::string how = "perturbation of " + nameOf(t_->view.formula) + ", " + std::to_string(t_->orbit.bits) +
                      "-bit reference";
    if (t_->exponents) how += ", extended exponent";
    return how + ", scalar";
  }

 private:
  template <FormulaKind F, bool WithDerivative>
  void rowsOf(int32_t firstRow, int32_t rows, const KernelRows& out) const {
    const DeepTables& t = *t_;
    const RenderView& v = t.view;
    const int32_t n = t.wants.samples;
    size_t i = 0;
    for (int32_t r = firstRow; r < firstRow + rows; ++r)
      for (int32_t k = 0; k < v.width; ++k)
        for (int32_t sr = r * n; sr < (r + 1) * n; ++sr)
          for (int32_t sk = k * n; sk < (k + 1) * n; ++sk, ++i) {
            const auto ur = static_cast<size_t>(sr), uk = static_cast<size_t>(sk);
            const Sample s = t.exponents
                                 ? iterate<F, WithDerivative>(t, offsetX(t, ur, uk), offsetY(t, ur, uk))
                                 : iterate<F, WithDerivative>(t, offsetXDouble(t, ur, uk), offsetYDouble(t, ur, uk));
            out.counts[i] = s.count;
            if (out.smooth == nullptr && out.distance == nullptr) continue;
            // The finishing steps in doubles on z past 2, with the pixel's c as a double.
            EscapeState e;
            e.count = s.count, e.zx = s.zx, e.zy = s.zy;
            e.dx = s.dx, e.dy = s.dy, e.ex = s.ex, e.ey = s.ey;
            finishDeep(t, e, sr, sk, out, i);
          }
  }
  std::unique_ptr<DeepTables> t_;
};

}  // namespace

std::unique_ptr<Kernel> makeFormulaDeepKernel(std::unique_ptr<DeepTables> tables) {
  return std::make_unique<FormulaDeepKernel>(std::move(tables));
}
