// The parameter-file codec: FractalParams to and from the words of the file, every real as
// a whole part and a fraction in ten-thousandths. Pure: no file is touched here.
#include "codec/paramcodec.h"

#include <cmath>
#include <cstddef>

namespace {


void putWord(uint8_t* at, int16_t word) {
  const auto bits = static_cast<uint16_t>(word);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getWord(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

int16_t clampWord(int16_t value, int16_t low, int16_t high) {
  return value < low ? low : value > high ? high : value;
}

// The nearest of 1, 10 and 100; halfway between two of them goes to the smaller.
int16_t nearestMultiplier(int16_t value) {
  if (value <= 5) return 1;    // 5 is nearer 1, 6 nearer 10
  if (value <= 55) return 10;  // 55 is as near 10 as 100
  return 100;
}

}  // namespace

// A file may bring any 16-bit values; the panel's sliders and readouts are drawn only for
// the values the panel itself produces, so the loaded ones are brought into those ranges.
void keepInPanelRanges(FractalParams& params) {
  params.iterationLimit = clampWord(params.iterationLimit, 1, 256);
  params.magnification = clampWord(params.magnification, 1, 100);
  params.multiplier = nearestMultiplier(params.multiplier);
}

bool paramFileSizeLoads(size_t size) { return size == OlderLayoutBytes || size >= CurrentLayoutBytes; }

SplitReal splitReal(double r) {
  if (std::isnan(r)) return {0, 0};
  const double whole = std::round(r);
  // Outside the words' range the nearest value the format holds is kept, not wrapped bits.
  if (whole > 32767.0) return {32767, 0};
  if (whole < -32768.0) return {-32768, 0};
  const double fraction = std::round((r - whole) * 10000.0);
  return {static_cast<int16_t>(whole), static_cast<int16_t>(fraction)};
}

double joinReal(int16_t whole, int16_t fraction) {
  return static_cast<double>(whole) + static_cast<double>(fraction) / 10000.0;
}

void encodeParams(const FractalParams& params, uint8_t (&bytes)[CurrentLayoutBytes]) {
  const SplitReal centreX = splitReal(params.centreX);
  const SplitReal centreY = splitReal(params.centreY);
  const SplitReal juliaX = splitReal(params.juliaX);
  const SplitReal juliaY = splitReal(params.juliaY);
  const int16_t mode = params.juliaMode != FractalMode::Mandelbrot ? 1 : 0;

  const int16_t words[CurrentLayoutBytes / 2] = {
      ParamFileMarker,      mode,          params.magnification, params.iterationLimit,
      params.multiplier, centreX.whole, centreX.fraction,     centreY.whole,
      centreY.fraction,  juliaX.whole,  juliaX.fraction,      juliaY.whole,
      juliaY.fraction};
  for (size_t i = 0; i < CurrentLayoutBytes / 2; ++i) putWord(bytes + 2 * i, words[i]);
}

void decodeParams(const uint8_t* bytes, size_t length, FractalParams& params) {
  // The older layout is the current one without its marker and mode words, and without
  // the Julia constant at its end.
  const bool older = length == OlderLayoutBytes;
  const uint8_t* zoom = older ? bytes : bytes + 4;
  params.magnification = getWord(zoom + 0);
  params.iterationLimit = getWord(zoom + 2);
  params.multiplier = getWord(zoom + 4);
  keepInPanelRanges(params);
  params.centreX = joinReal(getWord(zoom + 6), getWord(zoom + 8));
  params.centreY = joinReal(getWord(zoom + 10), getWord(zoom + 12));
  params.juliaMode = !older && getWord(bytes + 2) != 0 ? FractalMode::Julia : FractalMode::Mandelbrot;
  if (older) return;
  params.juliaX = joinReal(getWord(bytes + 18), getWord(bytes + 20));
  params.juliaY = joinReal(getWord(bytes + 22), getWord(bytes + 24));
}
