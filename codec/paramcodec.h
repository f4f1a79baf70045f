// Parameter files' bytes (".SET"): 16-bit little-endian words, current 26-byte and older
// 14-byte layouts. Pure: no file is touched here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fractal/params.h"

constexpr size_t CurrentLayoutBytes = 26;
constexpr size_t OlderLayoutBytes = 14;
// The first word of the current layout.
constexpr int16_t ParamFileMarker = 11;

struct SplitReal {
  int16_t whole;
  int16_t fraction;  // ten-thousandths
  bool operator==(const SplitReal&) const = default;
};

// Whether a parameter file of that many bytes loads: 14 (the older layout) or 26 and more
// (the current one, of which the first 26 count). The size alone tells the layouts apart;
// what the words say is never checked.
bool paramFileSizeLoads(size_t size);
// Whole part rounded half away from zero, fraction in ten-thousandths rounded the same way;
// a real whose whole part lies outside -32768..32767 gives (-32768, 0) or (32767, 0).
SplitReal splitReal(double r);
// whole + fraction / 10000.
double joinReal(int16_t whole, int16_t fraction);
// The current layout of params: marker 11, mode, magnification, limit, multiplier, then
// the centre and the Julia constant as split reals.
void encodeParams(const FractalParams& params, uint8_t (&bytes)[CurrentLayoutBytes]);
// Brings iterationLimit into 1..256, magnification into 1..100 and multiplier to the nearest
// of 1, 10, 100 (the smaller on a tie): the ranges the panel is drawn for.
void keepInPanelRanges(FractalParams& params);
// params from the bytes of a file of that length: the older layout when it is 14 bytes
// (zoom, limit and centre; Mandelbrot mode; the Julia constant stays), else the current
// one, of which the first 26 bytes are read. Either way iterationLimit is brought into
// 1..256, magnification into 1..100 and multiplier to the nearest of 1, 10, 100 (the
// smaller on a tie), the ranges the panel is drawn for.
void decodeParams(const uint8_t* bytes, size_t length, FractalParams& params);
