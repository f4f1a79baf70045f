// The fractal settings and the view that a plot derives from them.
#include "fractal/params.h"

using namespace kelp::fractal;

FractalParams kelp::fractal::Params;
ViewMapping kelp::fractal::View;

void resetParams() { Params = FractalParams{}; }

int16_t zoomProduct(const FractalParams& params) {
  // The product is formed in int and then cut to 16 bits: 300 * 200 = 60000 reads back as -5536,
  // which plotZoom turns into 1.
  return static_cast<int16_t>(static_cast<uint16_t>(params.magnification * params.multiplier));
}

int16_t plotZoom(const FractalParams& params) {
  const int16_t product = zoomProduct(params);
  return product < 1 ? int16_t{1} : product;
}

void computeView() {
  View.step = 0.024 / static_cast<double>(plotZoom(Params));
  // 90 is half the plot's side: at zoom 1 the first row lies 2.16 before the centre.
  View.rowX = Params.centreX - 90.0 * View.step;
  View.leftY = Params.centreY - 90.0 * View.step;
  View.plotCentreX = Params.centreX;
  View.plotCentreY = Params.centreY;
}
