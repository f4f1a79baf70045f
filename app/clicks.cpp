// The main screen's clicks, routed here by the poll while neither the file dialog nor a
// message box owns the mouse, and the plot they request.
#include "app/clicks.h"

#include "app/state.h"
#include "files/dialog.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/draw.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "ui/cycle.h"
#include "ui/images.h"
#include "ui/messagebox.h"
#include "ui/panel.h"
#include "ui/widgets.h"

using kelp::app::PlotsStarted;
using namespace kelp::fractal;
using namespace kelp::ui;

namespace {
const PanelLayout& Spots = PanelSpots;

// A slider's thumb and readout after a step, with the pointer kept off them.
void redrawSlider(const Rect& slider, int16_t maximum, int16_t value, void (*drawReadout)()) {
  // The guards end in reverse order, so the pen is given back before the pointer returns, the same
  // order resumePlot writes out by hand.
  const PointerHidden hidden;
  const PenKept pen;
  drawSliderAt(slider, maximum, value);
  drawReadout();
}

void redrawIterationSlider() {
  redrawSlider(Spots.iterationSlider, 256, Params.iterationLimit, drawIterationReadout);
}

void redrawMagnificationSlider() {
  redrawSlider(Spots.magnificationSlider, 100, Params.magnification, drawMagnificationReadout);
}

// The slider arrows, worked by right clicks and by the held left button alike.
void stepSliders() {
  struct Arrow {
    Rect spot;
    // A reference into Params, so a step changes the setting itself and the redraw that follows
    // reads the new value.
    int16_t& value;
    int16_t step, stop;  // the value never steps beyond stop
    void (*redraw)();
  };
  const Arrow arrows[] = {
      {sliderUpArrowOf(Spots.iterationSlider), Params.iterationLimit, 1, 256, redrawIterationSlider},
      {sliderDownArrowOf(Spots.iterationSlider), Params.iterationLimit, -1, 1, redrawIterationSlider},
      {sliderUpArrowOf(Spots.magnificationSlider), Params.magnification, 1, 100, redrawMagnificationSlider},
      {sliderDownArrowOf(Spots.magnificationSlider), Params.magnification, -1, 1, redrawMagnificationSlider},
  };
  for (const Arrow& a : arrows) {
    // The sign of step picks the comparison: at 255 the iteration up arrow still steps to 256, and
    // at 256 the test fails, so nothing changes and nothing is redrawn.
    if (pointerIn(a.spot) && (a.step > 0 ? a.value < a.stop : a.value > a.stop)) {
      a.value = static_cast<int16_t>(a.value + a.step);
      a.redraw();
    }
  }
}
}  // namespace

// Screen rows run along X and columns along Y, so y moves centreX. With a View.step of 0.01, a
// click 10 rows below PlotCentreRow gives plotCentreX + 0.1. Measuring from View keeps repeated
// clicks from adding up, since they change only Params.
void recentreAt(int16_t x, int16_t y) {
  Params.centreX = View.plotCentreX + static_cast<double>(y - PlotCentreRow) * View.step;
  Params.centreY = View.plotCentreY + static_cast<double>(x - PlotCentreColumn) * View.step;
}

void pickJuliaAt(int16_t x, int16_t y) {
  Params.juliaX = View.plotCentreX + static_cast<double>(y - PlotCentreRow) * View.step;
  Params.juliaY = View.plotCentreY + static_cast<double>(x - PlotCentreColumn) * View.step;
}

void onLeftClick() {
  if (Modal.fileDialogOpen) return;
  const PenKept pen;
  // Only a request: mainLoopPass starts the scan at the top of its next pass, once this handler
  // and the poll have returned.
  if (pointerIn(Spots.startIcon)) Modal.plotRequested = true;
  // The multiplier moves through 1, 10 and 100; the bounds here and below stop it at either end.
  if (pointerIn(Spots.multiplierUp) && Params.multiplier < 100) {
    Params.multiplier = static_cast<int16_t>(Params.multiplier * 10);
    drawMultiplierReadout();
    drawMagnificationReadout();
  }
  if (pointerIn(Spots.multiplierDown) && Params.multiplier > 1) {
    Params.multiplier = static_cast<int16_t>(Params.multiplier / 10);
    drawMultiplierReadout();
    drawMagnificationReadout();
  }
  if (pointerIn(Spots.fileIcon)) {
    Modal.fileDialogOpen = true;
    openFileDialog();
  }
  if (pointerIn(Spots.cycleIcon)) {
    const PointerHidden hidden;
    cycleColours();
  }
  if (pointerIn(Spots.quitIcon)) confirmExit();
  if (pointerIn(Spots.plotArea)) {
    // This changes the settings and the readout only; the picture stays until a plot is requested.
    recentreAt(Mouse.pointerX, Mouse.pointerY);
    drawCentreReadout(Params.centreX, Params.centreY);
  }
  if (pointerIn(Spots.resetButton)) {
    resetParams();
    drawControlPanel();
  }
}

void onRightClick() {
  const PenKept pen;
  stepSliders();
  // In Julia mode a right click in the plot area picks nothing, so the constant stays until
  // juliaMode is Mandelbrot again.
  if (pointerIn(Spots.plotArea) && Params.juliaMode == FractalMode::Mandelbrot) {
    Params.juliaMode = FractalMode::Julia;
    drawModeReadout();
    pickJuliaAt(Mouse.pointerX, Mouse.pointerY);
    // The Julia picture starts centred on the origin; magnification and multiplier are kept.
    Params.centreX = 0.0;
    Params.centreY = 0.0;
    drawCentreReadout(Params.centreX, Params.centreY);
    drawSpriteAt(Spots.startIcon, 23, 20, StartIconJulia);
    Modal.plotRequested = true;
  }
  if (pointerIn(Spots.startIcon)) openMessageBox(BoxKind::Notice, "HELP", StartIconHelp);
  if (pointerIn(Spots.fileIcon)) openMessageBox(BoxKind::Notice, "HELP", FileIconHelp);
  if (pointerIn(Spots.cycleIcon)) openMessageBox(BoxKind::Notice, "HELP", CycleIconHelp);
  if (pointerIn(Spots.resetButton)) openMessageBox(BoxKind::Notice, "HELP", ResetButtonHelp);
  if (pointerIn(Spots.quitIcon)) openMessageBox(BoxKind::Notice, "HELP", QuitIconHelp);
  if (pointerIn(Spots.titleLine)) openMessageBox(BoxKind::Notice, "ABOUT", AboutText);
}

void onLeftHeld() {
  const PenKept pen;
  stepSliders();
}

// The pointer is taken off and put back by hand around the scan, not by a guard, whose
// destructor would slow the scan's inner loop down (fractal/plot.cpp).
void plotScan() {
  hidePointer();
  // Counted before the scan, so a plot that gets interrupted counts too.
  ++PlotsStarted;
  drawPlot();
  drawPointer();
}

void resumePlot() {
  // pollMouse moves Pen to the pointer only after a move or a left click, so after a both-button
  // click in place drawPointer depends on this value being put back.
  const uint16_t savedPen = Pen;
  hidePointer();
  if (pointerIn(Spots.plotArea) && Progress.plotAborted) {
    // View rather than Params, because a left click since the interruption may have moved the
    // centre in Params while the picture still belongs to View.
    drawCentreReadout(View.plotCentreX, View.plotCentreY);
    continuePlot();
  }
  Pen = savedPen;
  drawPointer();
}
