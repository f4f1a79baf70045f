// The steps every double kernel shares for one pixel: the plot's own loop, the derivative
// beside it, and the finishing steps past the escape that the smooth count and the distance
// need. A vector kernel runs the loop and the finishing steps across lanes with the same
// operations in the same order, so that its results equal these bit for bit.
#pragma once

#include <cstdint>

#include "render/formula.h"

// Where a pixel's orbit stopped: z and dz/dc (dz/dz0 for Julia) as they were when the
// escape test or the limit ended the loop, and the count. dz/dc is (dx, dy) for a
// complex-analytic formula; for the others the Jacobian's columns (dx, dy) and (ex, ey)
// (render/formula.h's derivativeUpdate).
struct EscapeState {
  double zx = 0.0, zy = 0.0;
  double dx = 0.0, dy = 0.0;
  uint32_t count = 1;
  double ex = 0.0, ey = 0.0;
};

// One update of z and of its derivative beside it (from the same old z), as escapeOf
// makes it: the steps a kernel takes one sample at a time past its vector loop.
void escapeStep(EscapeState& state, double cx, double cy, bool julia, const Formula& formula);

// The radius the finishing steps iterate to: large enough that the smooth count is smooth
// to a thousandth of a colour step.
constexpr double FinishRadiusSquared = 4294967296.0;  // (2^16)^2
// At most this many finishing steps (a Julia constant far out can bring z back inside).
constexpr int MaxFinishSteps = 24;

// The plot's loop for one pixel from z = (zx, zy) with c = (cx, cy): escape test, limit
// test, update (the formula's, render/formula.h). With derivative, dz is updated beside z
// from the same old z, starting at 0 for a Mandelbrot picture and 1 (the identity) for a
// Julia one (julia says which).
EscapeState escapeOf(double zx, double zy, double cx, double cy, int32_t limit, bool derivative, bool julia,
                     const Formula& formula = {});

// The smooth count and the distance of a pixel whose loop ended in state: for a count below
// the limit, z iterated on to FinishRadiusSquared and the normalised count
// count + k - log_D(log2 |z_k|) (near the count, continuous across the bands; D the
// formula's power),
// and |z| ln|z| / |dz|, the estimated distance to the set, divided by step (the picture's
// pixel width): for a formula with a Jacobian J, |z|^2 ln|z| / |J^T z|, the escape potential
// over its gradient, which is the same where J is a complex number's. At the limit: the
// limit, and 0.
void finishEscape(const EscapeState& state, double cx, double cy, int32_t limit, bool julia, double step,
                  float* smooth, float* distance, const Formula& formula = {});
