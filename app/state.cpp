// The start values of the interface state.
#include "app/state.h"

#include <cstring>

#include "app/drag.h"
#include "files/dialog.h"
#include "fractal/plot.h"
#include "gfx/pointer.h"

using kelp::app::Drag;
using kelp::app::DragState;
using kelp::files::Dialog;
using kelp::files::FileDialog;
using kelp::fractal::PlotProgress;
using kelp::fractal::PlottedParams;
using kelp::fractal::Progress;
using kelp::gfx::Pointer;
using kelp::gfx::PointerState;
using kelp::ui::Modal;
using kelp::ui::ModalState;
using kelp::ui::Mouse;
using kelp::ui::MouseState;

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
}
