// Rectangles of pointer positions: the hot spots that every click is tested against.
#pragma once

#include <cstdint>

// An inclusive rectangle of columns x1..x2 and rows y1..y2, 1-based like setPen and the
// pointer position, so a poll's (pointerX, pointerY) is tested against it as it is. A
// control is drawn from its spot's top-left corner, so both come from one definition.
struct Rect {
  int16_t x1, y1, x2, y2;
  // The corners as the drawing code works them out, kept in 16 bits like the Pen.
  constexpr Rect(int left, int top, int right, int bottom)
      : x1(static_cast<int16_t>(left)),
        y1(static_cast<int16_t>(top)),
        x2(static_cast<int16_t>(right)),
        y2(static_cast<int16_t>(bottom)) {}
  // True when (x, y) lies in the rectangle or on its edges; signed 16-bit comparisons.
  constexpr bool contains(int16_t x, int16_t y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  constexpr bool operator==(const Rect&) const = default;
};
