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

namespace {
// Inclusive rectangles in pointer coordinates; a y2 of NoLimit reaches the bottom.
struct Rect {
  int x1, x2, y1, y2;
};
constexpr int NoLimit = 32767;
constexpr Rect TitleLine{10, 120, 10, 16};
constexpr Rect ResetButton{10, 41, 40, 51};
constexpr Rect MultiplierUp{115, 125, 38, 44};
constexpr Rect MultiplierDown{115, 125, 45, 52};
constexpr Rect IterationUp{30, 40, 65, 72};
constexpr Rect IterationDown{30, 40, 143, 150};
constexpr Rect MagnificationUp{90, 100, 65, 72};
constexpr Rect MagnificationDown{90, 100, 143, 150};
constexpr Rect StartIcon{10, 32, 172, NoLimit};
constexpr Rect FileIconRect{41, 63, 172, NoLimit};
constexpr Rect ColourIcon{72, 94, 172, NoLimit};
constexpr Rect ExitIcon{103, 126, 172, NoLimit};
constexpr Rect PlotArea{131, 311, 11, 191};

bool at(const Rect& r) {
  const int16_t x = Mouse.pointerX, y = Mouse.pointerY;
  return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2;
}

// A slider's thumb and readout after a step, with the pointer kept off them.
void redrawSlider(int16_t x1, int16_t x2, int16_t maximum, int16_t value, void (*drawReadout)()) {
  const uint16_t saved = Pen;
  hidePointer();
  drawSlider(x1, 65, x2, 150, 1, maximum, value);
  drawReadout();
  Pen = saved;
  drawPointer();
}

void redrawIterationSlider() { redrawSlider(30, 40, 256, Params.iterationLimit, drawIterationReadout); }

void redrawMagnificationSlider() {
  redrawSlider(90, 100, 100, Params.magnification, drawMagnificationReadout);
}

// The slider arrows, worked by right clicks and by the held left button alike.
void stepSliders() {
  if (at(IterationUp) && Params.iterationLimit < 256) {
    ++Params.iterationLimit;
    redrawIterationSlider();
  }
  if (at(IterationDown) && Params.iterationLimit > 1) {
    --Params.iterationLimit;
    redrawIterationSlider();
  }
  if (at(MagnificationUp) && Params.magnification < 100) {
    ++Params.magnification;
    redrawMagnificationSlider();
  }
  if (at(MagnificationDown) && Params.magnification > 1) {
    --Params.magnification;
    redrawMagnificationSlider();
  }
}
}  // namespace

void recentreAt(int16_t x, int16_t y) {
  Params.centreX = View.plotCentreX + static_cast<double>(y - 101) * View.step;
  Params.centreY = View.plotCentreY + static_cast<double>(x - 222) * View.step;
}

void pickJuliaAt(int16_t x, int16_t y) {
  Params.juliaX = View.plotCentreX + static_cast<double>(y - 101) * View.step;
  Params.juliaY = View.plotCentreY + static_cast<double>(x - 222) * View.step;
}

void onLeftClick() {
  if (Modal.fileDialogOpen) return;
  const uint16_t saved = Pen;
  if (at(StartIcon)) Modal.plotRequested = true;
  if (at(MultiplierUp) && Params.multiplier < 100) {
    Params.multiplier = static_cast<int16_t>(Params.multiplier * 10);
    drawMultiplierReadout();
    drawMagnificationReadout();
  }
  if (at(MultiplierDown) && Params.multiplier > 1) {
    Params.multiplier = static_cast<int16_t>(Params.multiplier / 10);
    drawMultiplierReadout();
    drawMagnificationReadout();
  }
  if (at(FileIconRect)) {
    Modal.fileDialogOpen = true;
    openFileDialog();
  }
  if (at(ColourIcon)) {
    hidePointer();
    cycleColours();
    drawPointer();
  }
  if (at(ExitIcon)) confirmExit();
  if (at(PlotArea)) {
    recentreAt(Mouse.pointerX, Mouse.pointerY);
    drawCentreReadout(Params.centreX, Params.centreY);
  }
  if (at(ResetButton)) {
    resetParams();
    drawControlPanel();
  }
  Pen = saved;
}

void onRightClick() {
  const uint16_t saved = Pen;
  stepSliders();
  if (at(PlotArea) && Params.juliaMode == 0) {
    Params.juliaMode = 1;
    drawModeReadout();
    pickJuliaAt(Mouse.pointerX, Mouse.pointerY);
    Params.centreX = 0.0;
    Params.centreY = 0.0;
    drawCentreReadout(Params.centreX, Params.centreY);
    drawSprite(10, 172, 23, 20, StartIconJulia);
    Modal.plotRequested = true;
  }
  if (at(StartIcon)) openMessageBox(1, "HELP", StartIconHelp);
  if (at(FileIconRect)) openMessageBox(1, "HELP", FileIconHelp);
  if (at(ColourIcon)) openMessageBox(1, "HELP", CycleIconHelp);
  if (at(ResetButton)) openMessageBox(1, "HELP", ResetButtonHelp);
  if (at(ExitIcon)) openMessageBox(1, "HELP", QuitIconHelp);
  if (at(TitleLine)) openMessageBox(1, "ABOUT", AboutText);
  Pen = saved;
}

void onLeftHeld() {
  const uint16_t saved = Pen;
  stepSliders();
  Pen = saved;
}

void plotScan() {
  hidePointer();
  drawPlot();
  drawPointer();
}

void resumePlot() {
  const uint16_t savedPen = Pen;
  hidePointer();
  const int16_t x = Mouse.pointerX;
  const int16_t y = Mouse.pointerY;
  // One column left of the plot and one row below it still count.
  if (x >= 131 && x <= 311 && y >= 11 && y <= 191 && Progress.plotAborted) {
    drawCentreReadout(View.plotCentreX, View.plotCentreY);
    continuePlot();
  }
  Pen = savedPen;
  drawPointer();
}
