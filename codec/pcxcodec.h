// The PCX export's bytes: the header, the run-length encoder and the palette, apart from
// any file or screen so that other pictures can be encoded the same way.
#pragma once

#include <cstdint>

// Run-length encodes n bytes of source into destination; returns the encoded length.
uint16_t encodePcxRle(const uint8_t* source, uint16_t n, uint8_t* destination);
// PcxPalette from DefaultPalette, each component 4 * v.
void makePcxPalette();

// --- Globals ---------------------------------------------------------------------------
extern const uint8_t PcxHeaderTemplate[128];
extern uint8_t PcxPalette[768];
