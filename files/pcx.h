// Saving: parameter files or the plot area as a 256-colour PCX picture; the picture's
// bytes are codec/pcxcodec.h's.
#pragma once

#include <cstdint>
#include <string_view>

// The save step of the file action: a parameter file, or the picture as PCX.
void saveFile(std::string_view baseName, bool parameterFile);
// Writes baseName.PCX: header, data, marker 12, palette.
void savePcx(std::string_view baseName, const uint8_t* data, uint16_t length);
