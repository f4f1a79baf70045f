// The deep kernel: pictures past the reach of doubles, by perturbation. One reference orbit
// at the centre in MPFR (render/reference.h); every pixel iterates its difference delta from
// it in hardware numbers, delta <- (2 Z + delta) delta + dc, and goes back to the reference's
// start with delta = z - Z_0 whenever |z - Z_0| < |delta| or the reference ends (rebasing),
// so one reference serves every pixel. Where the differences fall below the range of
// doubles they are carried with exponents of their own (render/floatexp.h), and bilinear
// steps skip runs of updates while a pixel is near the reference.
//
// The pixel of row r and column k is c = (X + (r - H/2) step) + i (Y + (k - W/2) step),
// step = (0.024 / zoom) (180 / min(W, H)), from the view's decimals; its count is the plot's
// (1 + the updates before |z|^2 > 4, capped at the limit). A view may name another point
// for the reference (RenderView's reference): its pixels' differences are then formed from
// that point, and the bilinear steps reach its farthest pixel.
//
// Beyond the counts it finds what DeepOptions::wants asks, at every depth, as the double
// kernel's contract in render/kernel.h says: N x N samples a pixel at mapSamples' places;
// the smooth count from render/escape.h's finishing steps on z = Z_m + delta in doubles
// (past 2 in size, so doubles carry it at any depth) with the pixel's c as a double; and
// the distance from the derivative carried scaled by the pixel step, (dz/dc) step, with
// exponents of its own where the step is below doubles, which the bilinear steps advance
// by their own coefficients. The vector loop gives the scalar loop's results bit for bit.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "render/kernel.h"
#include "render/reference.h"

// How a deep kernel computes.
struct DeepOptions {
  bool skipping = true;  // bilinear steps
  bool cycles = true;    // the exact short-cut for pixels on a cycle (off only to measure it)
  bool vectors = true;   // the vector unit, where the picture's differences fit doubles
  ReferenceWatch watch;  // the reference orbit's progress and cancelling
  // What the kernel finds beyond the counts, at every depth.
  KernelWants wants;
  // An orbit already computed, copied instead of computed where it is the view's reference
  // (copySharedReference): the picture is the same either way.
  const SharedReference* shared = nullptr;
};

// Whether the view is drawn on the deep path, the more exact of the two: when a pixel's step
// is below 2^-40 of the larger of 1, |X| and |Y|, the double mapping's repeated additions and
// the doubles' own resolution no longer draw it faithfully; and past the program's own limit
// (256) once the step is below 2^-20 of that (the program's deepest), where a long orbit in doubles carries the
// rounding of its point and one perturbed from an exact reference does not (the kernel's
// describe says which). Every view the program itself shows (zoom up to 32767, limit up to
// 256) stays on the double path.
bool drawsDeep(const RenderView& view);
// The kernel for the view: the double kernel, or the deep one where drawsDeep says so;
// where only the limit sends it there and the reference never escapes (the centre is
// inside) the double kernel after all, whose exact short-cut ends interior pixels early.
// Nothing when the reference orbit was cancelled.
std::unique_ptr<Kernel> makeKernel(const RenderView& view, const DeepOptions& options = {});
// The deep kernel whatever the depth; nothing when cancelled.
std::unique_ptr<Kernel> makeDeepKernel(const RenderView& view, const DeepOptions& options = {});
