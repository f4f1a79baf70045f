// Clicks on the control panel and in the plot area.
#include "fractal/clicks.h"

#include "app/state.h"
#include "files/dialog.h"
#include "fractal/cycle.h"
#include "fractal/params.h"
#include "gfx/draw.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "ui/images.h"
#include "ui/messagebox.h"
#include "ui/panel.h"
#include "ui/widgets.h"

// The box breaks a text before its 31st character and every 31 after; the blanks make
// each line begin with a word.
const std::string_view StartIconHelp = "THIS ICON STARTS THE PLOTTING PROCESS                 ";
// The second blank after AND makes SAVING the 31st character, so the box's second line opens with
// it.
const std::string_view FileIconHelp = "THIS ICON IS FOR LOADING AND  SAVING FILES            ";
const std::string_view CycleIconHelp = "THIS ICON CYCLES THE COLOURS";
const std::string_view ResetButtonHelp = "THIS RESETS KELP ORBIT TO THE ORIGINAL SETTINGS       ";
const std::string_view QuitIconHelp = "THIS ICON QUITS KELP ORBIT   ";
const std::string_view AboutText =
    "KELP ORBIT VERSION 1.2        "   // 30
    "AN EXPLORER OF MANDELBROT AND  "  // 31
    "JULIA SETS FOR THE CURIOUS ";     // 27

namespace {
// The pieces of AboutText hold 30, 31 and 27 characters, so AN is character 31 and JULIA character
// 62, right at the two breaks. These checks measure copies of the literals, so a change to a text
// must be made here as well.
static_assert(sizeof("THIS ICON STARTS THE PLOTTING PROCESS                 ") - 1 == 54);
static_assert(sizeof("KELP ORBIT VERSION 1.2        ") - 1 == 30);
static_assert(sizeof("AN EXPLORER OF MANDELBROT AND  ") - 1 == 31);
static_assert(sizeof("JULIA SETS FOR THE CURIOUS ") - 1 == 27);

// Inclusive rectangles in pointer coordinates; a y2 of NoLimit reaches the bottom.
struct Rect {
  // Both columns come first, then both rows, unlike the x1, y1, x2, y2 order of fillRect's
  // arguments.
  int x1, x2, y1, y2;
};
// The largest 16-bit coordinate, so the y2 test in at() passes for every pointer row.
constexpr int NoLimit = 32767;
constexpr Rect TitleLine{10, 120, 10, 16};
constexpr Rect ResetButton{10, 41, 40, 51};
// Up ends at row 44 and down begins at 45, so one click cannot raise the multiplier and lower it
// again.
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
  // The Pen marks where the pointer stands: hidePointer needs it unmoved, and drawPointer needs
  // the same value back after the drawing in between.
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
  // Each limit is tested before the step, so a value within 1..256 or 1..100 cannot leave its
  // range.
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
  // Rows give the real part and columns the imaginary part, counted from the centre pixel (222,
  // 101). With step 0.024 and a plot centred on 0, a click at (232, 91) gives centreX -0.24 and
  // centreY 0.24. Reading View, not Params, keeps a second click before the next plot tied to the
  // picture still shown.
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
  // From 1 the steps run to 10 and 100 and back. The magnification readout is redrawn too, since
  // the zoom it forms is a product with this factor.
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
    // View keeps its values, so plot clicks still map onto the old picture until the next plot.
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
    // The point comes from View, so clearing the centre below does not shift it, and the plot is
    // only requested here, not yet drawn.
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
  // Only the sliders repeat while the button is held; the multiplier arrows act in onLeftClick
  // alone.
  stepSliders();
  Pen = saved;
}
