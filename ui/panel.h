// The main screen: the control panel and the empty plot area, its five readouts, the
// places of its controls and the texts of its help boxes.
// Each drawing procedure draws in colour 153 on the panel grey and leaves the Pen as it
// found it; none of them touches the pointer, which the callers take off first where it
// may be on screen.
#pragma once

#include <string_view>

#include "fractal/plot.h"
#include "gfx/rect.h"
#include "ui/widgets.h"

// Clears the screen and draws the whole panel from FractalParams, the plot area black.
void drawControlPanel();
// A slider of the panel over its spot, from 1 to maximum, with its thumb placed for value.
void drawSliderAt(const Rect& slider, int16_t maximum, int16_t value);
// The two centre lines for x and y.
void drawCentreReadout(double x, double y);
// "MODE : " and JULIA or MANDELBROT.
void drawModeReadout();
// iterationLimit under its slider.
void drawIterationReadout();
// magnification * multiplier under the magnification slider.
void drawMagnificationReadout();
// multiplier after "MAGNIF * ".
void drawMultiplierReadout();

// --- Hot spots -------------------------------------------------------------------------
// Where each control of the main screen takes a click, and so where it is drawn: an icon,
// button or arrow with its top-left pixel at its spot's (x1, y1), a slider over its whole
// spot with its arrows' spots at its ends (ui/widgets.h).
constexpr int NoLimit = 32767;  // a y2 that reaches the bottom of the screen
struct PanelLayout {
  Rect titleLine;  // the title from (x1, y1), underlined in row y2 + 1; it opens the about box
  Rect resetButton;
  Rect multiplierUp, multiplierDown;
  Rect iterationSlider, magnificationSlider;
  Rect startIcon, fileIcon, cycleIcon, quitIcon;  // 23 by 20 images, their spots open downwards
  Rect plotArea;  // the picture, and the column left of it and the row below it
};
// clang-format off
inline constexpr PanelLayout PanelSpots = {
    //                      x1   y1   x2   y2
    .titleLine =           {10,  10,  120, 16},
    .resetButton =         {10,  40,  41,  51},
    .multiplierUp =        {115, 38,  125, 44},
    .multiplierDown =      {115, 45,  125, 52},
    .iterationSlider =     {30,  65,  40,  150},
    .magnificationSlider = {90,  65,  100, 150},
    .startIcon =           {10,  172, 32,  NoLimit},
    .fileIcon =            {41,  172, 63,  NoLimit},
    .cycleIcon =           {72,  172, 94,  NoLimit},
    .quitIcon =            {103, 172, 126, NoLimit},
    .plotArea = {PlotFirstColumn - 1, PlotFirstRow, PlotFirstColumn + PlotSide - 1, PlotFirstRow + PlotSide},
};
// clang-format on

// --- Globals ---------------------------------------------------------------------------
// The title line, and the texts of the boxes a right click on the panel opens.
extern const std::string_view TitleText;
extern const std::string_view StartIconHelp;
extern const std::string_view FileIconHelp;
extern const std::string_view CycleIconHelp;
extern const std::string_view ResetButtonHelp;
extern const std::string_view QuitIconHelp;
extern const std::string_view AboutText;
