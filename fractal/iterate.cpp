#include "fractal/iterate.h"
int16_t iterationCount = 1;
uint8_t pixelColour = 2;
void iterateMandelbrot(double, double) {}
void iterateJulia(double, double) {}
