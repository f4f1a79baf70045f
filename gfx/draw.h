// Lines, rectangles, sprites and saved areas.
//
// Two coordinate conventions, on which every caller relies: drawSprite takes a 1-based
// column and row like setPen; the others take 0-based columns and 1-based rows.
// Nothing is clipped. Every operation leaves the Pen as it found it.
#pragma once

#include <cstdint>

#include "gfx/rect.h"

// Row y - 1, columns x1 through x2 - 1; nothing when x2 <= x1.
void hline(int16_t x1, int16_t x2, int16_t y, uint8_t colour);
// Column x, rows y1 - 1 through y2 - 1; nothing when y2 < y1.
void vline(int16_t y1, int16_t y2, int16_t x, uint8_t colour);
// The outline of columns x1..x2 and rows y1 - 1..y2 - 1.
void frameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// Every pixel of columns x1..x2 and rows y1 - 1..y2 - 1, top row first.
void fillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// A w by h image with its top-left pixel at (x, y), 1-based; 255 leaves the screen pixel.
void drawSprite(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image);
// drawSprite at the top-left corner of a hot spot, 1-based.
inline void drawSpriteAt(const Rect& spot, int16_t w, int16_t h, const uint8_t* image) {
  drawSprite(spot.x1, spot.y1, w, h, image);
}
// Copies columns x1..x2 and rows y1 - 1..y2 - 1 into buffer, row by row.
void saveArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer);
// Writes the same rectangle back from buffer.
void restoreArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer);
