// The start values of the interface state.
#include "app/state.h"

#include <cstring>

#include "app/drag.h"
#include "files/dialog.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"

using namespace kelp::app;
using namespace kelp::files;
using namespace kelp::fractal;
using namespace kelp::gfx;
using namespace kelp::ui;

namespace kelp::app {
uint32_t PlotsStarted = 0;
}  // namespace kelp::app

void initInterfaceState() {
  Mouse = MouseState{};
  Modal = ModalState{};
  Pointer = PointerState{};
  std::memcpy(Pointer.pointerImage, arrowShape, sizeof Pointer.pointerImage);
  // A fresh process has these at their start values already; a second run in the same
  // process (the in-process tests, the fuzzers) must not resume the first run's plot, nor
  // open its dialog or drag its outline.
  Dialog = FileDialog{};
  Drag = DragState{};
  Progress = PlotProgress{};
  PlottedParams = FractalParams{};
  kelp::app::PlotsStarted = 0;
}
