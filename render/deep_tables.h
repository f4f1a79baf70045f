// What a deep kernel shares between its threads and its two loops (the scalar one in
// deep.cpp, the vector one in deep_simd.cpp): read-only once made.
#pragma once

#include <cstdint>
#include <vector>

#include "render/floatexp.h"
#include "render/reference.h"
#include "render/view.h"

struct DeepTables {
  RenderView view;
  ReferenceOrbit orbit;
  BilinearTable table;
  bool skipping = true;
  // Differences below the range of doubles occur: pixels start with exponents of their own.
  bool exponents = false;
  // Each row's and column's offset from the centre, (r - H/2) step and (k - W/2) step.
  std::vector<FloatExp> rowOffset, columnOffset;
  std::vector<double> rowOffsetDouble, columnOffsetDouble;
};

// Counts of rows [firstRow, firstRow + rows), one pixel after the other: the loop every
// faster way equals.
void scalarDeepCounts(const DeepTables& t, int32_t firstRow, int32_t rows, uint32_t* counts);
// Where bilinear steps are looked for: at reference indices first + k * SkipEvery. Looking at
// every index costs more than the steps save once a pixel has left the reference; looking
// only at the start misses the runs after a near approach (inside a minibrot, above all).
constexpr int64_t SkipEvery = 4096;
// The bilinear steps the scalar loop takes where a pixel is at such an index:
// as many as hold, one after the other, in doubles. False when none held.
bool bilinearSteps(const DeepTables& t, double& dx, double& dy, double dcx, double dcy, int64_t& m, int64_t& count);
// The same counts on the widest vector unit here (tables without exponents).
void simdDeepCounts(const DeepTables& t, int32_t firstRow, int32_t rows, uint32_t* counts);
