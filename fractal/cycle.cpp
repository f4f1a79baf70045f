/*
 * Holds the working palette; cycleColours returns at once and changes nothing.
 */
#include "fractal/cycle.h"
Palette workingPalette;
void cycleColours() {}
