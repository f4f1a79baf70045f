// Window frames, radio button pairs and sliders.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/rect.h"

// A window over columns x1..x2 and rows y1 - 1..y2 - 1: title bar, centred title, close box.
void drawWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title);
// Two radio buttons at (x, y) and (x, y + 12); the upper one selected when selected == 1.
void drawRadioPair(int16_t x, int16_t y, uint8_t selected);
// A vertical slider with arrows, track and a thumb placed for value (16-bit truncating arithmetic).
void drawSlider(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t min, int16_t max, int16_t value);

// --- Hot spots -------------------------------------------------------------------------
// Each spot's top-left corner is where its image is drawn.
// The close box of a window with right edge x2 and top edge y1: exactly its 8 by 7 image.
constexpr Rect closeBoxOf(int x2, int y1) { return {x2 - 9, y1 + 2, x2 - 2, y1 + 8}; }
// The two buttons of a radio pair at (x, y): each a column and a row beyond its 7 by 7 image.
constexpr Rect upperRadioOf(int x, int y) { return {x, y, x + 7, y + 7}; }
constexpr Rect lowerRadioOf(int x, int y) { return {x, y + 12, x + 7, y + 19}; }
// The arrows of a slider drawn over the rectangle slider, at its top and at its bottom:
// each a column and a row beyond its 10 by 7 image.
constexpr Rect sliderUpArrowOf(const Rect& slider) {
  return {slider.x1, slider.y1, slider.x2, slider.y1 + 7};
}
constexpr Rect sliderDownArrowOf(const Rect& slider) {
  return {slider.x1, slider.y2 - 7, slider.x2, slider.y2};
}
