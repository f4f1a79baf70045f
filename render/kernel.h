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

// Where a kernel puts what it found for each pixel of the rows it was asked for, row by row,
// left to right.
struct KernelRows {
  uint32_t* counts = nullptr;
};

class Kernel {
 public:
  virtual ~Kernel() = default;
  // Rows [firstRow, firstRow + rows) of the picture into out. Called from many threads at
  // once; a pixel's result depends on that pixel alone, never on who computed it.
  virtual void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const = 0;
  // How the pixels are computed, for the summary line ("AVX2").
  virtual std::string describe() const = 0;
};

// The escape-time loop in doubles on the widest vector unit here, over the pinned mapping.
std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view);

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
