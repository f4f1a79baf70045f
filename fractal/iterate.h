// Escape-time iteration of z -> z^2 + c for one plot pixel, watching the keyboard.
#pragma once

#include <cstdint>

// z from 0, c the point (x, y); leaves iterationCount and pixelColour; Escape sets plotAborted.
void iterateMandelbrot(double x, double y);
// z from the point (x, y), c the Julia constant; as iterateMandelbrot otherwise.
void iterateJulia(double x, double y);

// --- Globals ---------------------------------------------------------------------------
extern int16_t iterationCount;  // 1 plus the number of updates made
extern uint8_t pixelColour;     // (iterationCount mod 15) + 1
