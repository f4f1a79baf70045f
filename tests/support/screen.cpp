#include "tests/support/screen.h"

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
  std::string text;
  for (int i = 0; i < count; ++i) {
    int rows[5];
    bool blank = true;
    for (int r = 0; r < 5; ++r) {
      rows[r] = 0;
      for (int c = 0; c < 5; ++c) rows[r] = rows[r] << 1 | (Screen[(y + r) * 320 + x + 5 * i + c] == ink);
      blank = blank && rows[r] == 0;
    }
    char found = blank ? ' ' : '?';
    for (int code = 33; code <= 96 && !blank; ++code) {
      bool same = true;
      for (int r = 0; r < 5; ++r) same = same && rows[r] == Font[5 * (code - 33) + r];
      if (same && !(found == '0' && shared == ZeroOrO::Zero)) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}
