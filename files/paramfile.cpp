// Parameter files: FractalParams as 16-bit little-endian words, every real as a whole part
// and a fraction in ten-thousandths.
#include "files/paramfile.h"

#include <cmath>
#include <cstddef>

#include "fractal/params.h"
#include "platform/platform.h"
#include "ui/panel.h"

namespace {

constexpr size_t CurrentLayoutBytes = 26;
constexpr size_t OlderLayoutBytes = 14;
constexpr int16_t LayoutMarker = 11;

void putWord(uint8_t* at, int16_t word) {
  const auto bits = static_cast<uint16_t>(word);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getWord(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

// Reads exactly the first `bytes` bytes of the file; a shorter file stops the program like
// a read past its end.
void readLayout(const std::string& fileName, uint8_t* buffer, size_t bytes) {
  if (readWholeFile(fileName.c_str(), buffer, bytes) < bytes) {
    const std::string what = "cannot read " + fileName + ": the file ends before its last setting";
    stopWithRunTimeError(ErrorDiskRead, what.c_str());
  }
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

// A file may bring any 16-bit values; the panel's sliders and readouts are drawn only for
// the values the panel itself produces, so the loaded ones are brought into those ranges.
void keepInPanelRanges() {
  Params.iterationLimit = clampWord(Params.iterationLimit, 1, 256);
  Params.magnification = clampWord(Params.magnification, 1, 100);
  Params.multiplier = nearestMultiplier(Params.multiplier);
}

}  // namespace

std::string makeFileName(std::string_view baseName, std::string_view extension) {
  size_t end = baseName.size();
  while (end > 0 && baseName[end - 1] == ' ') --end;
  std::string name(baseName.substr(0, end));
  name.append(extension);
  return name;
}

bool fileExists(const std::string& fileName) { return fileOpenable(fileName.c_str()); }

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

void saveParamFile(std::string_view baseName) {
  const std::string fileName = makeFileName(baseName, ".SET");
  const SplitReal centreX = splitReal(Params.centreX);
  const SplitReal centreY = splitReal(Params.centreY);
  const SplitReal juliaX = splitReal(Params.juliaX);
  const SplitReal juliaY = splitReal(Params.juliaY);
  const int16_t mode = Params.juliaMode != 0 ? 1 : 0;

  const int16_t words[CurrentLayoutBytes / 2] = {
      LayoutMarker,      mode,          Params.magnification, Params.iterationLimit,
      Params.multiplier, centreX.whole, centreX.fraction,     centreY.whole,
      centreY.fraction,  juliaX.whole,  juliaX.fraction,      juliaY.whole,
      juliaY.fraction};
  uint8_t bytes[CurrentLayoutBytes];
  for (size_t i = 0; i < CurrentLayoutBytes / 2; ++i) putWord(bytes + 2 * i, words[i]);
  writeWholeFile(fileName.c_str(), bytes, sizeof bytes);
}

void loadParamFile(std::string_view baseName) {
  const std::string fileName = makeFileName(baseName, ".SET");
  if (!fileExists(fileName)) return;
  // The size alone tells the layouts apart; what the words say is never checked.
  if (fileSizeOf(fileName.c_str()) == static_cast<long>(OlderLayoutBytes))
    readOlderLayout(fileName);
  else
    readCurrentLayout(fileName);
  drawControlPanel();
}

void readOlderLayout(const std::string& fileName) {
  uint8_t bytes[OlderLayoutBytes];
  readLayout(fileName, bytes, sizeof bytes);
  Params.magnification = getWord(bytes + 0);
  Params.iterationLimit = getWord(bytes + 2);
  Params.multiplier = getWord(bytes + 4);
  keepInPanelRanges();
  Params.centreX = joinReal(getWord(bytes + 6), getWord(bytes + 8));
  Params.centreY = joinReal(getWord(bytes + 10), getWord(bytes + 12));
  // This layout knows no Julia constant; the one in use stays.
  Params.juliaMode = 0;
}

void readCurrentLayout(const std::string& fileName) {
  uint8_t bytes[CurrentLayoutBytes];
  readLayout(fileName, bytes, sizeof bytes);
  const int16_t mode = getWord(bytes + 2);
  Params.magnification = getWord(bytes + 4);
  Params.iterationLimit = getWord(bytes + 6);
  Params.multiplier = getWord(bytes + 8);
  keepInPanelRanges();
  Params.centreX = joinReal(getWord(bytes + 10), getWord(bytes + 12));
  Params.centreY = joinReal(getWord(bytes + 14), getWord(bytes + 16));
  Params.juliaMode = mode != 0 ? 1 : 0;
  Params.juliaX = joinReal(getWord(bytes + 18), getWord(bytes + 20));
  Params.juliaY = joinReal(getWord(bytes + 22), getWord(bytes + 24));
}
