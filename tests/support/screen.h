// Looking at the screen of the program running in this process.
#pragma once

#include <cstdint>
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
