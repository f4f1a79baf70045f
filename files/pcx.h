// Saving: parameter files or the plot area as a 256-colour PCX picture.
#pragma once

#include <cstdint>
#include <string_view>

// The save step of the file action: a parameter file, or the picture as PCX.
void saveFile(std::string_view baseName, bool parameterFile);
// Run-length encodes n bytes of source into destination; returns the encoded length.
uint16_t encodePcxRle(const uint8_t* source, uint16_t n, uint8_t* destination);
// PcxPalette from DefaultPalette, each component 4 * v.
void makePcxPalette();
// Writes baseName.PCX: header, data, marker 12, palette.
void savePcx(std::string_view baseName, const uint8_t* data, uint16_t length);

// --- Globals ---------------------------------------------------------------------------
extern const uint8_t PcxHeaderTemplate[128];
extern uint8_t PcxPalette[768];
