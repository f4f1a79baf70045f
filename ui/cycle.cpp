// Colour cycling: the fifteen fractal colours turn as a ring, one place per clock change.
#include "ui/cycle.h"

#include <cstring>

#include "platform/platform.h"

Palette workingPalette;

void cycleColours() {
  std::memcpy(workingPalette, DefaultPalette, PaletteBytes);
  int last = readHundredths();
  bool escape = false;
  do {
    const int now = readHundredths();
    if (now != last) {
      uint8_t first[3];
      std::memcpy(first, &workingPalette[3], 3);
      std::memmove(&workingPalette[3], &workingPalette[6], 14 * 3);
      std::memcpy(&workingPalette[15 * 3], first, 3);
      loadPalette(workingPalette);
    }
    last = now;
    if (keyWaiting() && readKey() == 27) escape = true;
  } while (!escape);
  loadPalette(DefaultPalette);
}
