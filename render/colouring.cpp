// The program's own colouring.
#include "render/colouring.h"

size_t bytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Indexed8:
      return 1;
    case PixelFormat::Count32:
      return 4;
  }
  return 1;
}

void coloursOfCounts(const uint32_t* counts, size_t n, int32_t limit, uint8_t* colours) {
  for (size_t i = 0; i < n; ++i) colours[i] = colourOfCount(counts[i], limit);
}

void BandsColouring::colour(const KernelRows& in, size_t n, uint8_t* out) const {
  coloursOfCounts(in.counts, n, limit_, out);
}

void CountsColouring::colour(const KernelRows& in, size_t n, uint8_t* out) const {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = in.counts[i];
    out[4 * i] = static_cast<uint8_t>(c), out[4 * i + 1] = static_cast<uint8_t>(c >> 8);
    out[4 * i + 2] = static_cast<uint8_t>(c >> 16), out[4 * i + 3] = static_cast<uint8_t>(c >> 24);
  }
}
