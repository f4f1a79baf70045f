// Parameter files (".SET"): 16-bit little-endian words, current 26-byte and older 14-byte layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SplitReal {
  int16_t whole;
  int16_t fraction;  // ten-thousandths
};

// The base name without its trailing blanks, then the extension.
std::string makeFileName(std::string_view baseName, std::string_view extension);
// True when the file can be opened for reading and writing; never stops the program.
bool fileExists(const std::string& fileName);
// Whole part rounded half away from zero, fraction in ten-thousandths rounded the same way;
// a real whose whole part lies outside -32768..32767 gives (-32768, 0) or (32767, 0).
SplitReal splitReal(double r);
// whole + fraction / 10000.
double joinReal(int16_t whole, int16_t fraction);
// Writes FractalParams in the current layout to baseName.SET.
void saveParamFile(std::string_view baseName);
// Reads baseName.SET in the layout its size shows and redraws the main screen; a missing
// file changes nothing. A size of neither 14 nor at least 26 bytes stops the program.
void loadParamFile(std::string_view baseName);
// The 14-byte layout: zoom, limit and centre; Mandelbrot mode. Like the current layout, it
// brings iterationLimit into 1..256, magnification into 1..100 and multiplier to the
// nearest of 1, 10, 100 (the smaller on a tie).
void readOlderLayout(const std::string& fileName);
// The 26-byte layout: every field.
void readCurrentLayout(const std::string& fileName);
