// Window frames, radio button pairs and sliders.
#pragma once

#include <cstdint>
#include <string_view>

// A window over columns x1..x2 and rows y1 - 1..y2 - 1: title bar, centred title, close box.
void drawWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title);
// Two radio buttons at (x, y) and (x, y + 12); the upper one selected when selected == 1.
void drawRadioPair(int16_t x, int16_t y, uint8_t selected);
// A vertical slider with arrows, track and a thumb placed for value (16-bit truncating arithmetic).
void drawSlider(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t min, int16_t max, int16_t value);
