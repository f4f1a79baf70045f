// The PCX export's bytes: the header, the run-length encoder and the palette, apart from
// any file or screen so that other pictures can be encoded the same way.
#include "codec/pcxcodec.h"

#include <cmath>

#include "gfx/screen.h"

// Version 5, run-length encoded, 8 bits, one plane. Xmin is 1: readers show 179 of the
// 180 bytes of each line, leaving out the frame column at its end.
// clang-format off
const uint8_t PcxHeaderTemplate[128] = {
    10, 5, 1, 8,        // manufacturer, version, encoding, bits per pixel
    1, 0, 0, 0,         // Xmin, Ymin
    179, 0, 179, 0,     // Xmax, Ymax
    150, 0, 150, 0,     // horizontal and vertical resolution
    0x00, 0x00, 0x00,  0x00, 0x00, 0xAA,  0x00, 0xAA, 0x00,  0x00, 0xAA, 0xAA,  // 16-colour palette
    0xAA, 0x00, 0x00,  0xAA, 0x00, 0xAA,  0xAA, 0x55, 0x00,  0xAA, 0xAA, 0xAA,
    0x55, 0x55, 0x55,  0x55, 0x55, 0xFF,  0x55, 0xFF, 0x55,  0x55, 0xFF, 0xFF,
    0xFF, 0x55, 0x55,  0xFF, 0x55, 0xFF,  0xFF, 0xFF, 0x55,  0xFF, 0xFF, 0xFF,
    0, 1,               // reserved, number of planes
    180, 0,             // bytes per line
    1, 0,               // palette type: colour
    0, 0, 0, 0,         // screen size
                        // the 54 bytes of filler are zero
};
// clang-format on

namespace {
constexpr int RunLimit = 63;
}  // namespace

uint16_t encodePcxRle(const uint8_t* source, uint16_t n, uint8_t* destination) {
  unsigned i = 0;
  uint16_t j = 0;
  while (i < n) {
    const uint8_t c = source[i];
    int k = 1;
    while (i + 1 < n && source[i + 1] == c && k < RunLimit) {
      ++i;
      ++k;
    }
    // A lone byte of 192 or more would read as a count byte, so it travels as a run of one.
    if (k >= 2 || c >= 0xC0) {
      destination[j++] = static_cast<uint8_t>(0xC0 + k);
      destination[j++] = c;
    } else {
      destination[j++] = c;
    }
    ++i;
  }
  return j;
}

std::array<uint8_t, 768> pcxPaletteOf(const uint8_t* palette) {
  std::array<uint8_t, 768> pcx{};
  for (unsigned i = 0; i < PaletteBytes; ++i)
    pcx[i] = static_cast<uint8_t>(std::lround(palette[i] / 64.0 * 256.0));
  return pcx;
}
