// A gradient's colours of many smooth counts at once, across vector lanes: what the
// true-colour pictures spend most of their colouring on.
#pragma once

#include <cstddef>
#include <cstdint>

// One pass of a gradient in linear light, looked up as the true colouring does.
struct GradientLookup {
  const float* pass = nullptr;  // entries + 1 colours, red, green, blue one after the other
  int32_t entries = 1;
  double scale = 1.0;   // counts one pass spans
  double offset = 0.0;  // in passes
  int32_t limit = 1;    // a count at it is inside
  float interior[3] = {0, 0, 0};
};

// For each of n samples the colour in linear light (red, green, blue into r, g, b): the
// interior colour for a count at the limit, else the pass at t = smooth / scale + offset
// (less its whole passes), read between its two nearest entries; with distances, that
// colour taken over towards the interior's within one pixel of the set (distance below 1).
// distance may be null. The same operations in the same order as one sample at a time,
// so that every instruction set gives the same colours.
void gradientColours(const GradientLookup& lookup, const uint32_t* counts, const float* smooth,
                     const float* distance, size_t n, float* r, float* g, float* b);
