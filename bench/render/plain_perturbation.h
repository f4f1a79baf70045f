// A plain scalar perturbation loop, written for the benchmarks apart from the renderer's
// kernels: one MPFR reference orbit at the centre, every pixel iterated update by update
// as a double difference from it (with exponents of its own where the view is deeper than
// doubles), rebasing to the reference's start when nearer it or at its end. No bilinear
// steps, no vectors, no short-cuts: what the renderer's speed is measured against.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/direct.h"

struct PlainTimes {
  double reference = 0.0;  // seconds for the orbit
  double pixels = 0.0;     // seconds for every pixel, on the threads given
};
// Each pixel's count (row by row) of a Mandelbrot view, on `threads` threads.
std::vector<uint32_t> plainPerturbation(const DirectView& view, int threads, PlainTimes& times);
