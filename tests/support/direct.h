// Direct iteration in MPFR, written for the tests and the benchmarks and sharing nothing
// with the renderer: the count of one pixel of a view given by its decimals, z <- z^2 + c
// with every value at the precision asked for, so that a deep picture can be checked
// against what the numbers themselves say.
#pragma once

#include <cstdint>
#include <string>

struct DirectView {
  std::string x, y;  // the centre
  std::string zoom;
  bool julia = false;
  std::string juliaX, juliaY;  // the constant of a Julia view
  int64_t limit = 1;
  int32_t width = 1, height = 1;
  // A turn of the picture, degrees counter-clockwise (empty: none): the points turn about
  // the middle of the pixels, half a step up and left of the centre.
  std::string rotation;
  // A stretch: stretch times along the picture's direction stretchAngle degrees from down
  // the rows (empty: none), the plane shrunk that many times along it before the turn.
  std::string stretch, stretchAngle;
  // What is iterated: "mandelbrot" (also empty), "multibrot" (z^power + c), "burning-ship",
  // "tricorn", "celtic", "buffalo" (|Re z^2| + i |Im z^2| + c), "perpendicular-burning-ship".
  std::string formula;
  int power = 2;
};

// The count of the pixel at row r, column k: c (or z_0 for a Julia view) is
// (x + (r - height/2) step) + i (y + (k - width/2) step), step = (0.024/zoom) (180/min(width,
// height)); the count is 1 + the updates made before |z|^2 > 4, at most the limit.
int64_t directCount(const DirectView& view, int32_t r, int32_t k, long bits);

// A sample's count and what the colourings make of its orbit, all in MPFR at bits.
struct DirectSample {
  int64_t count = 1;
  // Below the limit: z iterated on to |z|^2 > 2^32 (at most 24 more updates, k of them) and
  // count + k - log2(log2 |z_k|); at the limit, the limit.
  double smooth = 0.0;
  // |z_k| ln |z_k| / |dz/dc| (dz/dz0 for Julia) at the same z_k, in pixel widths (step);
  // for a formula with absolute values or a conjugate, |z_k|^2 ln |z_k| / |J^T z_k| with J
  // its real Jacobian, iterated from the partial derivatives of its map; at the limit 0.
  double distance = 0.0;
};
// Sample (j, i) of N x N in the pixel of row r and column k: the pixel's point moved by
// ((j + 1/2) / N - 1/2) step down and ((i + 1/2) / N - 1/2) step across.
DirectSample directSample(const DirectView& view, int32_t r, int32_t k, long bits, int32_t samples = 1,
                          int32_t j = 0, int32_t i = 0);
// Bits enough for the view: its depth, its size and a margin for long orbits.
long directBits(const DirectView& view);
