// The PCX export's bytes: the header, the run-length encoder and the palette, apart from
// any file or screen so that other pictures can be encoded the same way.
#pragma once

#include <array>
#include <cstdint>

// Run-length encodes n bytes of source into destination; returns the encoded length.
uint16_t encodePcxRle(const uint8_t* source, uint16_t n, uint8_t* destination);
// A PCX file's 256-colour palette of the program's 6-bit palette, each component 4 * v.
std::array<uint8_t, 768> pcxPaletteOf(const uint8_t* palette);

// --- Globals ---------------------------------------------------------------------------
extern const uint8_t PcxHeaderTemplate[128];
