#include "gfx/text.h"
const uint8_t Font[64 * 5] = {};
void drawChar(uint8_t, uint8_t) {}
void drawText(std::string_view, uint8_t) {}
void drawWrappedText(int16_t, int16_t, uint16_t, std::string_view, uint8_t) {}
std::string intToText(int32_t n) { return std::to_string(n); }
std::string realToText(double) { return "0.00000"; }
