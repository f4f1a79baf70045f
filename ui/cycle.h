// Colour cycling: the ring of the fifteen fractal colours turns with the clock until Escape.
#pragma once

#include "gfx/screen.h"

// Turns entries 1 to 15 one place per change of the hundredths reading until Escape,
// then loads DefaultPalette.
void cycleColours();

// --- Globals ---------------------------------------------------------------------------
extern Palette workingPalette;
