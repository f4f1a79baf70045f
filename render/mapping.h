// The one mapping from a picture's pixels to points of the plane, for every path: the
// double kernel's points, the deep kernel's offsets from its reference and the exact
// point of any place in the picture, all from the view's decimals.
//
// The point of row r and column k (places inside a pixel as fractions of it) is
//
//   M + T ((r - (H - 1) / 2) step, (k - (W - 1) / 2) step)
//
// with M = centre - (step / 2) (1 + i), the middle of the pixels, and T the view's turn:
// (x, y) = (cos a u + sin a v, -sin a u + cos a v) for a turn of a degrees counter-clockwise
// on the screen (rows run down and columns across, the unturned real axis down and the
// imaginary axis across), after a stretch S (RenderView's stretch: A times along the screen
// direction d of its angle, counter-clockwise from down the rows: the plane shrunk A times
// along d, S = I + (1/A - 1) d d^T). Unturned this is view.h's pinned mapping, row r at
// centre + (r - H/2) step. Whole quarter turns take the unturned mapping's own values,
// reversed or swapped (view.h's mapSamples), so that such a picture is the unturned one
// transposed and flipped exactly; any other angle is formed in MPFR and rounded once.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <vector>

#include "render/floatexp.h"
#include "render/view.h"

// The points of the view's samples (N x N a pixel at mapSamples' places), at any turn.
RenderPoints mapPoints(const RenderView& view, int32_t samples);

// A deep picture's sample offsets from its reference point (the view's reference, or else
// its centre), each rounded once: sample (r, k) lies at (rowX[r] + columnX[k],
// rowY[r] + columnY[k]) from it, an empty array adding nothing (no sum is formed), rows and
// columns indexed by sample as in mapSamples. Unturned only rowX and columnY are there.
struct PointOffsets {
  std::vector<FloatExp> rowX, columnY, rowY, columnX;
  bool elsewhere = false;  // from the view's own reference point, not its centre
};
// The offsets at the step given (pixelStep of render/reference.h at the view's bits).
PointOffsets offsetsOf(const RenderView& view, int32_t samples, const FloatExp& step);

// The exact point of the place (row, column) in pixels, (0, 0) the top-left pixel's own
// point, into x and y at their precisions (the step and the turn at bits).
void pointAt(const RenderView& view, double row, double column, long bits, mpfr_t x, mpfr_t y);

// The step between the pixels, (0.024 / zoom) (180 / S), exact from the decimals and
// rounded once to step's precision.
void stepOf(const RenderView& view, mpfr_t step);

// The span of a picture's shorter side at the zoom, 0.024 x 180 / zoom (the step times the
// shorter side's pixels), and the zoom whose shorter side spans the span: each rounded once
// at the precision of its result.
void shorterSpanOf(const mpfr_t zoom, mpfr_t span);
void zoomOfShorterSpan(const mpfr_t span, mpfr_t zoom);

// Where the pixels of one picture lie on another's, formed at bits: pixel (r, k) of `from`
// lies at (row0 + r rowDown + k rowAcross, column0 + r columnDown + k columnAcross) in
// `onto`'s pixels, (0, 0) the top-left pixel's own point. Of two views of one turn and
// stretch rows go to rows and columns to columns: rowAcross and columnDown are then 0
// and columnAcross is rowDown, exactly.
struct PixelMap {
  double row0 = 0.0, column0 = 0.0;
  double rowDown = 1.0, rowAcross = 0.0, columnDown = 0.0, columnAcross = 1.0;
};
PixelMap pixelMapOf(const RenderView& from, const RenderView& onto, long bits);
// The place of the point (x, y) in the view's pixels, (0, 0) the top-left pixel's own
// point, formed at bits: pointAt's inverse.
void placeOf(const RenderView& view, const mpfr_t x, const mpfr_t y, long bits, double& row, double& column);
