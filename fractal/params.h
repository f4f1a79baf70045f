// The fractal settings and the mapping from plot pixels to the complex plane.
//
// The real axis runs down the screen and the imaginary axis across it.
#pragma once

#include <cstdint>

// Every setting back to its start-up value; ViewMapping is not touched.
void resetParams();
// Derives ViewMapping from the centre and the zoom: step = 0.024 / (16-bit product),
// a product below 1 counting as 1.
void computeView();

struct FractalParams;
// The zoom as the panel's readout forms it: magnification * multiplier in 16 bits, the low
// 16 bits of the product read as signed. The panel keeps it at 1..10000; a loaded file can
// bring anything.
int16_t zoomProduct(const FractalParams& params);
// The zoom a plot draws at: zoomProduct, where a product below 1 (which would give an
// infinite step or a mirrored picture) counts as 1.
int16_t plotZoom(const FractalParams& params);

// The picture a plot draws. The parameter file keeps it as a word, 0 or 1; a value of
// another byte still draws a Julia set.
enum class FractalMode : uint8_t { Mandelbrot = 0, Julia = 1 };

// --- Globals ---------------------------------------------------------------------------
struct FractalParams {
  double centreX = 0.0;  // real part of the point at the plot's centre pixel
  double centreY = 0.0;  // imaginary part of that point
  double juliaX = 0.0;   // the Julia constant
  double juliaY = 0.0;
  int16_t iterationLimit = 15;
  int16_t magnification = 1;
  int16_t multiplier = 1;
  FractalMode juliaMode = FractalMode::Mandelbrot;
  bool operator==(const FractalParams&) const = default;
};
namespace kelp::fractal {
extern FractalParams Params;

struct ViewMapping {
  double step = 0.0;   // distance between neighbouring plot pixels
  double rowX = 0.0;   // real part of the plot row being drawn
  double leftY = 0.0;  // imaginary part of plot column 0
  double plotCentreX = 0.0;
  double plotCentreY = 0.0;
  bool operator==(const ViewMapping&) const = default;
};
extern ViewMapping View;
}  // namespace kelp::fractal
