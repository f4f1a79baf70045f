// The built-in 5 by 5 font, text drawing and the number texts of the readouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One glyph at the Pen in colour; the Pen advances by 5. Codes 32 and below, and codes
// above 96, draw nothing and still advance.
void drawChar(uint8_t code, uint8_t colour);
// Every character in turn at the Pen; the Pen is left after the last one.
void drawText(std::string_view text, uint8_t colour);
// The text from (x, y), 1-based, broken before characters n, 2n, 3n ... where
// n = width / 5 + 1, lines 6 rows apart; the Pen is put back.
void drawWrappedText(int16_t x, int16_t y, uint16_t width, std::string_view text, uint8_t colour);
// Decimal digits of n, a leading '-' when negative.
std::string intToText(int32_t n);
// Five decimals, rounded half away from zero; '-' for every negative r, even "-0.00000".
std::string realToText(double r);

// --- Globals ---------------------------------------------------------------------------
// Five row bytes per glyph for the codes 33 to 96, bit 16 the leftmost pixel; glyph of
// code c at byte 5 * (c - 33). Made at compile time from the pictures in font.cpp.
extern const uint8_t (&Font)[64 * 5];
