// The deep kernel's tables: one orbit computed in MPFR at the precision the view needs, and
// the bilinear steps built from it, shared read-only by every thread of a picture.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/floatexp.h"
#include "render/view.h"

// The orbit of the view's centre: Z_0 = 0 and Z_n+1 = Z_n^2 + centre for a Mandelbrot
// picture, Z_0 = centre and Z_n+1 = Z_n^2 + constant for a Julia picture; Z_0 .. Z_last,
// where Z_last escaped (|Z|^2 > 4) or is the last the limit can need (last = limit - 1).
// An index where |Z|^2 is near 4 (within NearEdge): there a pixel whose difference is below
// what a double of Z resolves sits on |z| = 2 in doubles though it is inside or outside, so
// its escape test is made from the exact margin |Z|^2 - 4 and the parts of Z the doubles
// dropped (each rounded once from the MPFR value).
struct EdgePoint {
  int64_t index = 0;
  double margin = 0.0;       // |Z|^2 - 4
  double lowX = 0.0, lowY = 0.0;  // Z - (Z rounded to doubles)
};
// How near 4 |Z|^2 must be for an index to keep its margin. Farther away a z near |z| = 2
// differs from Z by more than 2^-11, and the doubles' rounding of Z, 2^-52 of that, cannot
// move the test.
constexpr double NearEdge = 0x1p-8;

struct ReferenceOrbit {
  std::vector<double> x, y;       // each Z rounded to the nearest double
  std::vector<FloatExp> fx, fy;   // the same with exponents of their own, when asked for
  // A Julia picture's Z_n - Z_0, rounded from the exact difference: where a pixel is
  // compared with the reference's start, z - Z_0 formed from z would lose the digits a
  // deep picture is made of. (For a Mandelbrot picture Z_0 = 0 and these are x, y, fx, fy.)
  std::vector<double> sx, sy;
  std::vector<FloatExp> sfx, sfy;
  // The indices near |Z| = 2, in increasing order (few but on an orbit that stays there).
  std::vector<EdgePoint> edge;
  int64_t last = 0;
  long bits = 0;                  // the precision it was computed at
  // An orbit that comes back to an earlier value bit for bit (in MPFR, at these bits) goes
  // round that cycle for ever: Z_n+period = Z_n for every n >= cycleStart up to last, and
  // every table above repeats with it. period 0: no cycle was seen.
  int64_t cycleStart = 0, period = 0;
};
// The entry of index m, or nothing where |Z_m|^2 is not near 4.
const EdgePoint* edgeAt(const ReferenceOrbit& orbit, int64_t m);

// Watching and stopping a reference orbit: tick(done, total) now and then on the caller's
// thread; cancel, when set, read every few hundred updates.
struct ReferenceWatch {
  std::function<void(int64_t done, int64_t total)> tick;
  const std::atomic<bool>* cancel = nullptr;
};

// The bits a view's reference needs: those of its depth and those of its point.
long referenceBits(const RenderView& view);
// The depth's: about log2(zoom) + log2(its longer side) + 64, which resolve its pixels.
long depthBits(const RenderView& view);
// The point's: its decimals' significant digits (the centre's, and a Julia picture's
// constant) and 64 more, so that the orbit is the decimal's own, not that of its rounding.
// That orbit is the centre pixel's, and where it sits near a repelling cycle the digits past
// the depth's decide when it leaves.
long digitBits(const RenderView& view);
// The most bits a view's reference may be given (a view file's reference bits): what the
// deepest zoom at the widest side needs, and room beside it.
constexpr int32_t MaxReferenceBits = 1 << 21;
// The most bits a reference given with a view may have: twice what the view needs. A
// reference shared by the pictures of a zoom serves those within that of its depth; more
// would only spend time (each bit past the need is paid at every step of the orbit).
long mostReferenceBits(const RenderView& view);
// The view whose centre is the view's reference point (the view itself when it has none).
RenderView referenceView(const RenderView& view);
// The bits the view's reference is computed at: the given ones, or else referenceBits.
long referenceBitsOf(const RenderView& view);
// Each row's and column's difference from the reference point, (X - Rx) + (r - H/2) step
// and (Y - Ry) + (k - W/2) step, formed exactly enough for the view's pixels and rounded
// once; with N samples a pixel, sample j of row r at index r N + j, its place within the
// pixel ((j + 0.5) / N - 0.5) step added. False, the offsets untouched, when the point is
// the centre (the differences are the offsets from the centre alone).
bool offsetsFromReference(const RenderView& view, int32_t samples, std::vector<FloatExp>& rows,
                          std::vector<FloatExp>& columns);

// An orbit computed once for many pictures (a movie's frames): of view's centre, with
// exponents, for view's limit; a picture whose reference it is copies as much as it needs.
struct SharedReference {
  RenderView view;
  ReferenceOrbit orbit;
};
// Copies into out the shared orbit as computeReference would make it for the picture
// view's reference at bits (withExponents as asked), when it serves: the same point and
// Julia constant, bits, a limit at least the view's. False otherwise.
bool copySharedReference(const SharedReference& shared, const RenderView& view, long bits, bool withExponents,
                         ReferenceOrbit& out);
// The view's reference orbit at bits, its exponent form too when withExponents. False when
// cancelled (out is then incomplete).
bool computeReference(const RenderView& view, long bits, bool withExponents, ReferenceOrbit& out,
                      const ReferenceWatch& watch = {});
// The pixel step (0.024 / zoom) * (180 / shorter side) from the decimals at bits.
FloatExp pixelStep(const RenderView& view, long bits);

// One bilinear step: from reference index m, 2^(level + 1) updates at once as
// delta <- A delta + B dc, valid while |delta|^2 < radius2.
struct BilinearStep {
  FloatExp ax, ay, bx, by;
  FloatExp radius2;
  double radius2Double = 0.0;  // radius2 as a double (0 where it is below their range)
};
// Steps of 2, 4, 8, ... updates: levels[k][j] starts at first + j * 2^(k + 1) and ends at or
// before the reference's last index. The radii keep the dropped term delta^2 below 2^-53 of
// the term kept at every update, and every Z the step passes inside |Z|^2 < 4 by a margin,
// so that a pixel neither escapes nor rebases inside a step.
struct BilinearTable {
  int64_t first = 1;
  std::vector<std::vector<BilinearStep>> levels;
};
// The table of the orbit, for pixels whose |dc| is at most dcMax (0 for a Julia picture):
// about 130 bytes for each index of the orbit while it is made, 90 once made.
// Steps start at indices before reach only (all of them by default).
BilinearTable buildBilinearTable(const ReferenceOrbit& orbit, bool julia, FloatExp dcMax,
                                 int64_t reach = INT64_MAX);
// How far a Mandelbrot orbit's table need reach for pixels at most dcMax from it: to the
// first index where the farthest pixel's difference, dc dZ/dc, passes 2^-19, beyond which
// no step holds for any pixel but those within 2^-32 dcMax of the reference (they go on by
// single updates). A reference shared by pictures far deeper than this one never escapes
// where this picture's pixels all have.
int64_t bilinearReach(const ReferenceOrbit& orbit, FloatExp dcMax);
