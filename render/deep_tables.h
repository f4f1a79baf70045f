// What a deep kernel shares between its threads and its two loops (the scalar one in
// deep.cpp, the vector one in deep_simd.cpp): read-only once made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/escape.h"
#include "render/floatexp.h"
#include "render/kernel.h"
#include "render/reference.h"
#include "render/view.h"

struct DeepTables {
  RenderView view;
  ReferenceOrbit orbit;
  BilinearTable table;
  bool skipping = true;
  bool cycles = true;
  // Differences below the range of doubles occur: pixels start with exponents of their own.
  bool exponents = false;
  KernelWants wants;
  // Each sample row's and column's offset from the reference point (render/mapping.h's
  // PointOffsets): unturned, with N x N samples a pixel, sample j of row r at
  // (r - H/2 + (j + 0.5) / N - 0.5) step, index r N + j (mapSamples' places); with one,
  // (r - H/2) step. A turned picture has the other parts too (rowOffsetY, columnOffsetX),
  // and any of the four may be empty, adding nothing: see offsetX and offsetY.
  std::vector<FloatExp> rowOffset, columnOffset, rowOffsetY, columnOffsetX;
  std::vector<double> rowOffsetDouble, columnOffsetDouble, rowOffsetYDouble, columnOffsetXDouble;
  // The pixel step. With distance wanted a pixel carries its derivative scaled by it,
  // E = (dz/dc) step (dz/dz0 step for Julia): E <- 2 z E + step from 0 (E <- 2 z E from
  // step), near |z| ln|z| / (distance in pixels) at the escape whatever the depth.
  FloatExp step;
  double stepDouble = 0.0;
  // A reference on an attracting cycle of its own (ReferenceOrbit's period; its pixels
  // inside follow it and never rebase): the scalar loop, which looks for each pixel's own
  // return (followsCycle), draws the picture. cycleRadius2 is the largest radius of the
  // shortest bilinear steps from the cycle's start on (0 without steps): a difference at
  // least that large takes no step there at any index.
  bool following = false;
  FloatExp cycleRadius2;
  double cycleRadius2Double = 0.0;
};

// Switching between doubles and exponents, with room between the two so that a pixel near
// the edge does not switch at every update: exponents below 2^-920, doubles from 2^-900.
constexpr int64_t IntoDoubles = -900;
constexpr double IntoExponents = 0x1p-920;

// The escape test |Z_m + delta|^2 > 4. Where the doubles' square zz of z is this near 4 its
// rounding may decide (z = -2 - 1e-30 is -2 in doubles, |z|^2 = 4): the test is then made
// from the reference's exact margin, |Z|^2 - 4 + 2 Re(conj(Z) delta) + |delta|^2, each term
// to its own last bit, wherever the reference keeps one (EdgePoint). The same function for
// the scalar loop and for each lane of the vector loop that is this near.
constexpr double NearFour = 0x1p-40;
inline bool nearFour(double zz) { return zz > 4.0 - NearFour && zz <= 4.0 + NearFour; }
inline bool outsideNearFour(const DeepTables& t, int64_t m, double zz, double dx, double dy) {
  const EdgePoint* e = edgeAt(t.orbit, m);
  if (e == nullptr) return zz > 4.0;
  const size_t i = static_cast<size_t>(m);
  const double zx = t.orbit.x[i], zy = t.orbit.y[i];
  const double linear = (zx * dx + zy * dy) + (e->lowX * dx + e->lowY * dy);
  return (e->margin + (linear + linear)) + (dx * dx + dy * dy) > 0.0;
}
inline bool outsideNearFour(const DeepTables& t, int64_t m, double zz, const FloatExp& dx, const FloatExp& dy) {
  const EdgePoint* e = edgeAt(t.orbit, m);
  if (e == nullptr) return zz > 4.0;
  const size_t i = static_cast<size_t>(m);
  const FloatExp zx = t.orbit.fx[i], zy = t.orbit.fy[i];
  const FloatExp linear = (zx * dx + zy * dy) + (toFloatExp(e->lowX) * dx + toFloatExp(e->lowY) * dy);
  return ((toFloatExp(e->margin) + (linear + linear)) + (dx * dx + dy * dy)).m > 0.0;
}
// The whole test: the doubles' square where it decides, else the margin.
template <typename T>
bool escapes(const DeepTables& t, int64_t m, double zz, const T& dx, const T& dy) {
  if (zz > 4.0 + NearFour) return true;
  return zz > 4.0 - NearFour && outsideNearFour(t, m, zz, dx, dy);
}

// The offset of sample row r and sample column k from the reference point: the row's part
// and the column's, the one alone where the other is empty.
template <typename T>
T sumOfParts(const std::vector<T>& row, size_t r, const std::vector<T>& column, size_t k) {
  if (column.empty()) return row[r];
  if (row.empty()) return column[k];
  return row[r] + column[k];
}
inline FloatExp offsetX(const DeepTables& t, size_t r, size_t k) {
  return sumOfParts(t.rowOffset, r, t.columnOffsetX, k);
}
inline FloatExp offsetY(const DeepTables& t, size_t r, size_t k) {
  return sumOfParts(t.rowOffsetY, r, t.columnOffset, k);
}
inline double offsetXDouble(const DeepTables& t, size_t r, size_t k) {
  return sumOfParts(t.rowOffsetDouble, r, t.columnOffsetXDouble, k);
}
inline double offsetYDouble(const DeepTables& t, size_t r, size_t k) {
  return sumOfParts(t.rowOffsetYDouble, r, t.columnOffsetDouble, k);
}

// Everything wanted of rows [firstRow, firstRow + rows), one sample after the other, the
// smooth count and distance by render/escape.h's finishing steps on z = Z_m + delta and E
// in doubles: the loop every faster way equals.
void scalarDeepRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out);
// The smooth count and distance of sample (r, k) into out's index i from the state its loop
// ended in: z in doubles, (dx, dy) the scaled derivative E.
void finishDeep(const DeepTables& t, const EscapeState& state, int32_t r, int32_t k, const KernelRows& out,
                size_t i);
// Where bilinear steps are looked for: at reference indices first + k * SkipEvery. Looking at
// every index costs more than the steps save once a pixel has left the reference; looking
// only at the start misses the runs after a near approach (inside a minibrot, above all).
constexpr int64_t SkipEvery = 4096;
// The bilinear steps the scalar loop takes where a pixel is at such an index:
// as many as hold, one after the other, in doubles; the scaled derivative (ex, ey) too when
// given, by the same steps' coefficients (E <- A E + B step). False when none held.
bool bilinearSteps(const DeepTables& t, double& dx, double& dy, double dcx, double dcy, int64_t& m,
                   int64_t& count, double* ex = nullptr, double* ey = nullptr);
// One sample's state in the scalar loop, where the vector loop hands a pixel to it and back.
struct DeepPixel {
  FloatExp dx, dy, dcx, dcy;  // with exponents; in doubles when the number type is double
  double ddx = 0, ddy = 0, ddcx = 0, ddcy = 0;
  // The scaled derivative E: with exponents in a picture that has them, else in doubles.
  FloatExp ex, ey;
  double dex = 0, dey = 0;
  int64_t m = 0;
  int64_t count = 1;
  // The short-cut for cycles (below): the difference saved at a rebasing, at count
  // savedCount (none while negative), in the number type named, kept across the changes of
  // type (which depend on the state alone); whether a bilinear step was taken since; the
  // rebasings so far and the one at which the next save is made.
  FloatExp savedX, savedY;
  int64_t savedCount = -1;
  bool savedExponents = false;
  bool stepped = false;
  int64_t rebasings = 0, nextSave = 0;
};
// In a picture with exponents, without the distance: the sample (r, k) started, and iterated
// by the scalar loop while its difference is below doubles; true when its count is known,
// else its state in doubles is ready for the lanes (ddx, ddy, ddcx, ddcy, m, count and the
// short-cut's record).
bool startDeepPixel(const DeepTables& t, int32_t r, int32_t k, DeepPixel& p);
// The same from a state in doubles whose difference has just gone below them.
bool smallDeepPixel(const DeepTables& t, DeepPixel& p);
// The results of a sample whose count is known, as the scalar loop writes them.
void deepPixelResults(const DeepTables& t, const DeepPixel& p, int32_t r, int32_t k, const KernelRows& out,
                      size_t i);

// The short-cut for cycles. A pixel's state comes back only where rebasing brings m back to
// the start, once a period inside a minibrot that is not the reference's own (a reference
// inside it never escapes, and the pixels inside follow it to its end), so it is looked at
// there: a difference just rebased that is, bit for bit and in the same number type, one
// saved at an earlier rebasing `period` counts before is on a cycle. Its next states depend
// on it alone, except that a bilinear step's test also looks at the count (count + length
// <= limit). Without such a step since the save the pixel never escapes: its count is the
// limit. With one, each later pass round the cycle takes the same steps while it ends by the
// limit, so whole periods are skipped and the last stretch, shorter than a period, is
// iterated as ever. (Saving afresh after each bilinear step would be exact too, but a pixel
// inside a minibrot takes its steps after every rebasing and would never be caught.) The
// difference is saved anew at rebasings 1, 2, 3, 4, 6, 8, 11, ... (a quarter more each time),
// so that the gap between saves outgrows any cycle of rebasings, and one is found soon after
// rounding has settled, which takes more periods the nearer the pixel is to the minibrot's
// edge. The count the pixel goes on from at the rebasing; the limit when that is its count.
// With the derivative kept (distance) and a step since the save, no periods are skipped: the
// pixel may yet escape in the last stretch, and its derivative must have made every pass.
int64_t afterCycles(int64_t count, int64_t period, bool stepped, int64_t limit, bool derivative);
// The short-cut for a pixel that follows a reference on a cycle (DeepTables' following),
// where no rebasing ever brings it back: its state (m, delta) at index m at or past the
// reference's cycleStart behaves as (m + period, delta) does, every table repeating there.
// Each pixel's delta is compared with one saved there (saved anew each time its count has
// grown by a quarter); where they are equal bit for bit, the same number type, and m has moved on by
// a multiple of the period, the pass from m round to the same state is made once more as
// single updates: when it neither escapes, nor rebases, nor leaves its number type, nor
// comes within cycleRadius2 (so that no bilinear step is taken anywhere on it), and ends on
// delta bit for bit, the pixel goes round it until the limit. Else the pixel goes on as
// ever and looks no more.
inline bool followsCycle(const DeepTables& t) { return t.following && t.orbit.period > 0; }
// The deep kernel of a formula other than Mandelbrot's (render/deep_formula.cpp), from its
// tables: no bilinear steps, the counts and smooth values.
std::unique_ptr<Kernel> makeFormulaDeepKernel(std::unique_ptr<DeepTables> tables);
// The same on the widest vector unit here (tables without exponents), bit for bit.
void simdDeepRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out);
