/*
 * Reads pixels and text back from a 320-wide screen, one byte a pixel. Text is recovered by
 * comparing 5x5 cells with the font's glyphs. ScreenChecks gathers every mismatch in one stream,
 * and result turns that into a single assertion, successful when the stream is empty.
 */
#include "tests/support/screen.h"

#include <algorithm>

#include "gfx/screen.h"
#include "gfx/text.h"

std::vector<uint8_t> screenNow() { return std::vector<uint8_t>(Screen, Screen + ScreenBytes); }

bool showsImage(int x, int y, int w, int h, const uint8_t* image) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (Screen[(y + r) * 320 + x + c] != image[r * w + c]) return false;
  return true;
}

std::string readCells(int x, int y, int count, uint8_t ink, ZeroOrO shared) {
  return readCellsOf(Screen, x, y, count, ink, shared);
}

std::string readCellsOf(const uint8_t* pixels, int x, int y, int count, uint8_t ink, ZeroOrO shared) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    int rows[5];
    bool blank = true;
    for (int r = 0; r < 5; ++r) {
      rows[r] = 0;
      // Packs a row into five bits, leftmost pixel highest: ink at both ends only gives 10001, or
      // 17. Any colour other than the ink counts as empty.
      for (int c = 0; c < 5; ++c) rows[r] = rows[r] << 1 | (pixels[(y + r) * 320 + x + 5 * i + c] == ink);
      blank = blank && rows[r] == 0;
    }
    char found = blank ? ' ' : '?';
    // The font starts at code 33 with five rows a glyph, so 'A' (65) begins at Font[160].
    for (int code = 33; code <= 96 && !blank; ++code) {
      bool same = true;
      for (int r = 0; r < 5; ++r) same = same && rows[r] == Font[5 * (code - 33) + r];
      // A later match replaces an earlier one, so the shared glyph, found first as '0' (48), would
      // end as 'O' (79); asking for Zero keeps the digit.
      if (same && !(found == '0' && shared == ZeroOrO::Zero)) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

void ScreenChecks::pixel(int x, int y, int colour, const char* what) {
  // at throws for an index outside the screen instead of reading past it.
  const int shown = screen_.at(y * 320 + x);
  if (shown != colour)
    wrong_ << "\n  " << what << " at column " << x << ", row " << y << ": " << shown << " instead of "
           << colour;
}

void ScreenChecks::pixels(std::initializer_list<PixelGuard> guards) {
  for (const PixelGuard& g : guards) pixel(g.x, g.y, g.colour, g.what);
}

void ScreenChecks::text(int x, int y, const std::string& text, uint8_t ink) {
  std::string expected = text;
  // Matches the Zero reading below: "GO" is compared as "G0".
  std::replace(expected.begin(), expected.end(), 'O', '0');
  const std::string shown =
      readCellsOf(screen_.data(), x, y, static_cast<int>(expected.size()), ink, ZeroOrO::Zero);
  if (shown != expected)
    wrong_ << "\n  \"" << text << "\" from (" << x << ", " << y << "): \"" << shown << "\"";
}

testing::AssertionResult ScreenChecks::result(const std::string& what) const {
  if (wrong_.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << what << " is not as given:" << wrong_.str();
}
