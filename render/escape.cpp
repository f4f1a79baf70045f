// One pixel's loop and its finishing steps, the reference every kernel equals.
#include "render/escape.h"

#include <cmath>

#include "render/exactmath.h"

// The count starts at 1, so a start already outside radius 2 returns 1, and |z| exactly 2 has not
// escaped yet. With z = 0 and c = 1 under the Mandelbrot update z runs 0, 1, 2, 5, and the count
// returned is 4 if the limit allows.
EscapeState escapeOf(double zx, double zy, double cx, double cy, int32_t limit, bool derivative, bool julia,
                     const Formula& formula) {
  if (formula.kind != FormulaKind::Mandelbrot) {
    // Another formula's loop: the same tests, its own update and derivative.
    return withFormula(formula.kind, [&](auto f) {
      // The formula's kind becomes a compile-time constant here, so the choice is made once for
      // the pixel and not at each iteration.
      constexpr FormulaKind F = decltype(f)::value;
      EscapeState s;
      // For a Julia picture the Jacobian starts as the identity, columns (1, 0) and (0, 1), hence
      // dx and ey together.
      s.dx = s.ey = julia ? 1.0 : 0.0;
      const double one = julia ? 0.0 : 1.0, power = formula.power;
      int32_t count = 1;
      for (;;) {
        const double xx = zx * zx, yy = zy * zy;
        if (xx + yy > 4.0) break;
        if (count >= limit) break;
        // This must come before formulaUpdate, which overwrites the z that the derivative is taken
        // from.
        if (derivative) derivativeUpdate<F>(DoubleArith{}, zx, zy, xx, yy, s.dx, s.dy, s.ex, s.ey, one, power, formula.power);
        formulaUpdate<F>(DoubleArith{}, zx, zy, xx, yy, cx, cy, formula.power);
        ++count;
      }
      s.zx = zx, s.zy = zy;
      s.count = static_cast<uint32_t>(count);
      return s;
    });
  }
  EscapeState s;
  s.dx = julia ? 1.0 : 0.0;
  const double dOne = julia ? 0.0 : 1.0;
  int32_t count = 1;
  for (;;) {
    if (zx * zx + zy * zy > 4.0) break;
    if (count >= limit) break;
    if (derivative) {
      // t and u are the real and imaginary parts of z dz; doubled, with dOne added to the real
      // part, they give 2 z dz + 1, or 2 z dz where c is fixed.
      const double t = zx * s.dx - zy * s.dy;
      const double u = zx * s.dy + zy * s.dx;
      s.dx = (t + t) + dOne;
      s.dy = u + u;
    }
    // Held aside because the new zy still needs the old zx.
    const double newX = (zx * zx - zy * zy) + cx;
    zy = (zx + zx) * zy + cy;
    zx = newX;
    ++count;
  }
  s.zx = zx, s.zy = zy;
  s.count = static_cast<uint32_t>(count);
  return s;
}

// Neither tests for escape nor touches s.count: the caller does both. The derivative is updated
// whether or not it is wanted.
void escapeStep(EscapeState& s, double cx, double cy, bool julia, const Formula& formula) {
  withFormula(formula.kind, [&](auto f) {
    constexpr FormulaKind F = decltype(f)::value;
    const double xx = s.zx * s.zx, yy = s.zy * s.zy;
    derivativeUpdate<F>(DoubleArith{}, s.zx, s.zy, xx, yy, s.dx, s.dy, s.ex, s.ey, julia ? 0.0 : 1.0,
                        static_cast<double>(formula.power), formula.power);
    formulaUpdate<F>(DoubleArith{}, s.zx, s.zy, xx, yy, cx, cy, formula.power);
  });
}

void finishEscape(const EscapeState& state, double cx, double cy, int32_t limit, bool julia, double step,
                  float* smooth, float* distance, const Formula& formula) {
  // A count equal to the limit is taken as inside even when z had just passed radius 2, since
  // escapeOf returns the same count both ways.
  if (state.count >= static_cast<uint32_t>(limit)) {
    if (smooth != nullptr) *smooth = static_cast<float>(limit);
    if (distance != nullptr) *distance = 0.0f;
    return;
  }
  double zx = state.zx, zy = state.zy, dx = state.dx, dy = state.dy;
  const double dOne = julia ? 0.0 : 1.0;
  int k = 0;
  // The distance needs a state whose loop also ran with derivative on; otherwise dx and dy still
  // hold their starting values here.
  const bool derivative = distance != nullptr;
  double ex = state.ex, ey = state.ey;
  if (formula.kind != FormulaKind::Mandelbrot) {
    withFormula(formula.kind, [&](auto f) {
      constexpr FormulaKind F = decltype(f)::value;
      const double power = formula.power;
      for (; k < MaxFinishSteps; ++k) {
        const double xx = zx * zx, yy = zy * zy;
        // Written as a negated <= so that a NaN ends the loop too.
        if (!(xx + yy <= FinishRadiusSquared)) break;
        if (derivative) derivativeUpdate<F>(DoubleArith{}, zx, zy, xx, yy, dx, dy, ex, ey, dOne, power, formula.power);
        formulaUpdate<F>(DoubleArith{}, zx, zy, xx, yy, cx, cy, formula.power);
      }
    });
  }
  // The test of the kind keeps this loop from running on after another formula's loop above, as
  // both share k.
  for (; formula.kind == FormulaKind::Mandelbrot && k < MaxFinishSteps && zx * zx + zy * zy <= FinishRadiusSquared;
       ++k) {
    if (derivative) {
      const double t = zx * dx - zy * dy;
      const double u = zx * dy + zy * dx;
      dx = (t + t) + dOne;
      dy = u + u;
    }
    const double newX = (zx * zx - zy * zy) + cx;
    zy = (zx + zx) * zy + cy;
    zx = newX;
  }
  const double r2 = zx * zx + zy * zy;
  const double log2Radius = 0.5 * gridLog2(r2);  // log2 |z|
  // With power 2, count 10, k = 4 and |z| = 2^20, log2Radius is 20, its log2 about 4.32, and the
  // smooth count 10 + 4 - 4.32 = 9.68.
  if (smooth != nullptr) {
    // Where the finishing steps ran out inside, the count itself.
    const double nu = log2Radius > 1.0
                          ? static_cast<double>(state.count) + k - gridLog2(log2Radius) / log2OfPower(formula)
                          : static_cast<double>(state.count);
    *smooth = static_cast<float>(nu);
  }
  if (distance != nullptr) {
    // A zero derivative makes d infinite and an overflowed one can make it NaN; both fail the
    // range test below and are stored as 0.
    double d;
    if (isAnalytic(formula)) {
      const double dz = std::sqrt(dx * dx + dy * dy);
      d = std::sqrt(r2) * (log2Radius * 0.69314718055994531) / dz / step;
    } else {
      // J^T z: each column's product with z.
      const double p = dx * zx + dy * zy, q = ex * zx + ey * zy;
      // r2 stands here in place of |z| because |J^T z| already carries one factor of |z|; the
      // constant, ln 2, turns log2 |z| into ln |z|.
      d = r2 * (log2Radius * 0.69314718055994531) / std::sqrt(p * p + q * q) / step;
    }
    // An overflowing derivative (a pixel on a filament) is on the set.
    *distance = d >= 0.0 && d < 1e30 ? static_cast<float>(d) : 0.0f;
  }
}
