// Direct iteration in MPFR, written for the tests and the benchmarks and sharing nothing
// with the renderer: the count of one pixel of a view given by its decimals, z <- z^2 + c
// with every value at the precision asked for, so that a deep picture can be checked
// against what the numbers themselves say.
#pragma once

#include <cstdint>
#include <string>

struct DirectView {
  std::string x, y;           // the centre
  std::string zoom;
  bool julia = false;
  std::string juliaX, juliaY;  // the constant of a Julia view
  int64_t limit = 1;
  int32_t width = 1, height = 1;
};

// The count of the pixel at row r, column k: c (or z_0 for a Julia view) is
// (x + (r - height/2) step) + i (y + (k - width/2) step), step = (0.024/zoom) (180/min(width,
// height)); the count is 1 + the updates made before |z|^2 > 4, at most the limit.
int64_t directCount(const DirectView& view, int32_t r, int32_t k, long bits);
// Bits enough for the view: its depth, its size and a margin for long orbits.
long directBits(const DirectView& view);
