// Kernels: what computes the counts of a picture's pixels. The pipeline asks a kernel for
// ranges of rows from many threads at once; a second way of computing (another number
// type, another method) is a second implementation of Kernel, and nothing else changes.
//
// A count is the plot's: 1 + the updates made before |z|^2 > 4, capped at the limit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "render/view.h"

// What a kernel is made to find beyond the counts, and how many samples it takes of each
// pixel. A kernel that cannot find an extra says so by wants(); counts are always found.
struct KernelWants {
  bool smooth = false;    // KernelRows::smooth
  bool distance = false;  // KernelRows::distance
  int32_t samples = 1;    // N: N x N samples of each pixel, 1 to MaxSamples
  bool operator==(const KernelWants&) const = default;
};
constexpr int32_t MaxSamples = 16;

// Where a kernel puts what it found for each pixel of the rows it was asked for, row by row,
// left to right; with N x N samples, each pixel's N * N results one after the other (its
// sample rows top first, each left to right), so every array holds N * N entries a pixel.
// The extras are null unless the kernel was made to find them.
struct KernelRows {
  uint32_t* counts = nullptr;
  // The continuous count: for a count below the limit, z iterated on past the escape to a
  // large radius R and count + k - log2(log2 |z_k|) taken, which lies near the count (from
  // about count - 1 to count where |c| is small) and is continuous across the bands; at the
  // limit, the limit.
  float* smooth = nullptr;
  // The estimated distance to the set, |z| ln|z| / |dz/dc| at the same z_k (dz/dz0 for a
  // Julia picture), in widths of the picture's pixels; at the limit 0. Any value the
  // kernel cannot form (an overflowing derivative) is 0: on the set.
  float* distance = nullptr;
};

class Kernel {
 public:
  virtual ~Kernel() = default;
  // Rows [firstRow, firstRow + rows) of the picture into out. Called from many threads at
  // once; a pixel's result depends on that pixel alone, never on who computed it.
  virtual void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const = 0;
  // What it finds and how many samples a pixel: the caller sizes and sets out by it.
  virtual KernelWants wants() const { return {}; }
  // How the pixels are computed, for the summary line ("AVX2").
  virtual std::string describe() const = 0;
};

// The escape-time loop in doubles on the widest vector unit here, over the pinned mapping
// (of the samples, mapSamples, when it takes several a pixel).
// A view turned by any angle but whole quarter turns needs its points given (mapPoints of
// render/mapping.h); these are mapSamples'.
std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view, const KernelWants& wants = {});
// The same over the points given, N x N a pixel (mapSamples' layout).
std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view, const KernelWants& wants, RenderPoints points);

// Everything the double kernel finds for rows [firstRow, firstRow + rows), as the plain
// scalar loop of the plot computes it one sample after the other, and the finishing steps
// of render/escape.h: the reference every faster path equals. points are mapSamples'.
void scalarRows(const RenderView& view, const KernelWants& wants, const RenderPoints& points, int32_t firstRow,
                int32_t rows, const KernelRows& out);
// The same on the widest vector unit of this machine, several vectors in flight and a lane
// refilled once its sample is done. Safe to call from many threads at once.
void simdRows(const RenderView& view, const KernelWants& wants, const RenderPoints& points, int32_t firstRow,
              int32_t rows, const KernelRows& out);

// Counts of rows [firstRow, firstRow + rows), row by row, as the plain scalar loop of the
// plot computes them one pixel after the other: the reference every faster path equals.
void scalarCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                  uint32_t* counts);
// The same counts with the widest vector unit of this machine, several vectors in flight
// and a lane refilled as soon as its pixel is done. Safe to call from many threads at once.
void simdCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                uint32_t* counts);
// The same counts from every pixel iterated to its escape or the limit, without the exact
// short-cut for cycles: what the benchmarks measure the short-cut against.
void bruteForceCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                      uint32_t* counts);
// The instruction set simdCounts runs on here ("AVX2", "SSE4", ...).
const char* simdTargetName();
