// The plot's worst case.
#include "bench/worstcase.h"

#include "app/state.h"
#include "fractal/params.h"
#include "gfx/screen.h"

using namespace kelp::fractal;
using namespace kelp::ui;

void worstCase() {
  // Both resets come first, so the values set below replace what they leave; computeView follows
  // the last of them.
  resetParams();
  initInterfaceState();
  Params.centreX = -0.1;
  Params.centreY = 0.0;
  Params.magnification = 100;
  Params.multiplier = 100;
  Params.iterationLimit = 256;
  computeView();
  setPen(Mouse.pointerX, Mouse.pointerY);
}
