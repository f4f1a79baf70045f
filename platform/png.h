// Pictures of the screen for people and tools: paletted PNG and binary PPM files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the 320x200 colour indices, row 0 first, as an 8-bit paletted PNG whose 256
// entries are the 6-bit components widened to 8 bits, so the file keeps the exact indices.
// Returns false (with nothing half written left behind, errno saying why) when the file
// cannot be written; the file is written as platform/filewriter.h writes every file.
bool writePalettedPng(const char* path, const uint8_t* indices, const uint8_t* palette6bit);
// The same for a picture of width x height indices, row 0 first.
bool writePalettedPngOfSize(const char* path, int width, int height, const uint8_t* indices,
                            const uint8_t* palette6bit);
// The bytes of such a PNG of width x height indices; false when they cannot be made.
bool palettedPngBytes(int width, int height, const uint8_t* indices, const uint8_t* palette6bit,
                      std::vector<uint8_t>& out);
// The same with one tEXt chunk of key and text (Latin-1) before the pixels.
bool palettedPngBytes(int width, int height, const uint8_t* indices, const uint8_t* palette6bit,
                      const std::string& key, const std::string& text, std::vector<uint8_t>& out);
// The 320x200 picture as a binary PPM (P6, 8-bit components), each pixel looked up in the palette.
bool writePpm(const char* path, const uint8_t* indices, const uint8_t* palette6bit);
// A 6-bit colour component widened to 8 bits (0 -> 0, 63 -> 255, rounded); the two
// bits above the six are ignored, as the display's converter ignores them.
inline uint8_t widenComponent(uint8_t c) { return static_cast<uint8_t>(((c & 63) * 259 + 33) >> 6); }
