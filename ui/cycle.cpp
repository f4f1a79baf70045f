// Colour cycling: the fifteen fractal colours turn as a ring, one place per clock change.
#include "ui/cycle.h"

#include <cstring>

#include "platform/platform.h"

Palette workingPalette;

void cycleColours() {
  std::memcpy(workingPalette, DefaultPalette, PaletteBytes);
  int lastHundredths = readHundredths();
  bool escape = false;
  do {
    const int nowHundredths = readHundredths();
    if (nowHundredths != lastHundredths) {
      uint8_t first[3];
      std::memcpy(first, &workingPalette[3], 3);
      std::memmove(&workingPalette[3], &workingPalette[6], 14 * 3);
      std::memcpy(&workingPalette[15 * 3], first, 3);
      loadPalette(workingPalette);
    }
    lastHundredths = nowHundredths;
    if (keyWaiting() && readKey() == 27) escape = true;
  } while (!escape);
  loadPalette(DefaultPalette);
}
