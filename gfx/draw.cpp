// Lines, rectangles, sprites and saved areas, written straight into Screen.
//
// Offsets are kept in the Pen's own unsigned 16-bit arithmetic, as the callers' numbers
// are worked out for it.
#include "gfx/draw.h"

#include "gfx/screen.h"

namespace {
// Visits the w by h block whose top-left pixel is at first, row by row, as
// visit(offset, index); offsets wrap in 16 bits.
template <typename Visit>
void walkBlock(uint16_t first, int w, int h, Visit visit) {
  int index = 0;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) visit(static_cast<uint16_t>(first + 320 * row + col), index++);
}
}  // namespace

void hline(int16_t x1, int16_t x2, int16_t y, uint8_t colour) {
  uint16_t offset = static_cast<uint16_t>((y - 1) * 320 + x1);
  for (int n = x2 - x1; n > 0; --n, ++offset)
    SCREEN_AT(offset) = colour;  // SCREEN_AT may evaluate its argument twice
}

void vline(int16_t y1, int16_t y2, int16_t x, uint8_t colour) {
  uint16_t offset = static_cast<uint16_t>((y1 - 1) * 320 + x);
  for (int n = y2 - y1 + 1; n > 0; --n) {
    SCREEN_AT(offset) = colour;
    offset = static_cast<uint16_t>(offset + 320);
  }
}

void frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  hline(x1, x2, y1, colour);
  hline(x1, x2, y2, colour);
  vline(y1, y2, x1, colour);
  vline(y1, y2, x2, colour);
}

void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) hline(x1, static_cast<int16_t>(x2 + 1), static_cast<int16_t>(y), colour);
}

void drawSprite(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image) {
  const PenKept pen;
  setPen(x, y);
  walkBlock(Pen, w, h, [image](uint16_t offset, int index) {
    if (image[index] != 255) SCREEN_AT(offset) = image[index];
  });
}

void saveArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) {
  const PenKept pen;
  setPen(x1, y1);  // one pixel left of the rectangle's first pixel
  walkBlock(static_cast<uint16_t>(Pen + 1), x2 - x1 + 1, y2 - y1 + 1,
            [buffer](uint16_t offset, int index) { buffer[index] = SCREEN_AT(offset); });
}

void restoreArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) {
  const PenKept pen;
  setPen(x1, y1);
  walkBlock(static_cast<uint16_t>(Pen + 1), x2 - x1 + 1, y2 - y1 + 1,
            [buffer](uint16_t offset, int index) { SCREEN_AT(offset) = buffer[index]; });
}
