// The fractal settings and the view that a plot derives from them.
#include "fractal/params.h"

FractalParams Params;
ViewMapping View;

void resetParams() { Params = FractalParams{}; }

void computeView() {
  // The zoom is the low 16 bits of the product read as signed, as the panel's readout
  // forms it. The panel keeps it at 1..10000; a loaded file can bring anything, and a
  // product below 1 would give an infinite step or a mirrored picture, so it counts as 1.
  int16_t product = static_cast<int16_t>(static_cast<uint16_t>(Params.magnification * Params.multiplier));
  if (product < 1) product = 1;
  View.step = 0.024 / static_cast<double>(product);
  View.rowX = Params.centreX - 90.0 * View.step;
  View.leftY = Params.centreY - 90.0 * View.step;
  View.plotCentreX = Params.centreX;
  View.plotCentreY = Params.centreY;
}
