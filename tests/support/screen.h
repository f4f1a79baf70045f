// Looking at the screen of the program running in this process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A copy of the 64,000 screen bytes as they are now.
std::vector<uint8_t> screenNow();
// Whether the w by h block with its top-left at 0-based (x, y) shows the image exactly.
bool showsImage(int x, int y, int w, int h, const uint8_t* image);
// The text a row of count cells from 0-based (x, y) shows in the ink colour, read back
// through the font as a person reads it: ' ' for an empty cell, '?' for no glyph. Digit 0
// and letter O share a glyph; it reads as the one asked for.
enum class ZeroOrO { Zero, O };
std::string readCells(int x, int y, int count, uint8_t ink, ZeroOrO shared);
// The same on any 320-wide screen, such as a dump.
std::string readCellsOf(const uint8_t* pixels, int x, int y, int count, uint8_t ink, ZeroOrO shared);

// A pixel worked out by hand: where, which colour, and what it belongs to.
struct PixelGuard {
  int x, y, colour;
  const char* what;
};

// Checks of a screen (a dump or a copy of Screen) against pixels and texts worked out by
// hand, gathered into one assertion that lists every one that is wrong.
class ScreenChecks {
 public:
  explicit ScreenChecks(const std::vector<uint8_t>& screen) : screen_(screen) {}
  // The pixel at 0-based (x, y) has the colour.
  void pixel(int x, int y, int colour, const char* what);
  void pixels(std::initializer_list<PixelGuard> guards);
  // The cells from 0-based (x, y) show the text in the ink (letter O and digit 0, which
  // share a glyph, read alike).
  void text(int x, int y, const std::string& text, uint8_t ink);
  // Something else that is wrong.
  void fault(const std::string& what) { wrong_ << "\n  " << what; }
  // Success, or a failure naming what and listing all that is wrong.
  testing::AssertionResult result(const std::string& what) const;

 private:
  const std::vector<uint8_t>& screen_;
  std::ostringstream wrong_;
};
