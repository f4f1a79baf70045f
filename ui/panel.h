// The main screen: the control panel and the empty plot area, and its five readouts.
// Each draws in colour 153 on the panel grey and leaves the Pen as it found it; none of
// them touches the pointer, which the callers take off first where it may be on screen.
#pragma once

#include <string_view>

// Clears the screen and draws the whole panel from FractalParams, the plot area black.
void drawControlPanel();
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

// --- Globals ---------------------------------------------------------------------------
// The texts of the boxes a right click on the panel opens.
extern const std::string_view StartIconHelp;
extern const std::string_view FileIconHelp;
extern const std::string_view CycleIconHelp;
extern const std::string_view ResetButtonHelp;
extern const std::string_view QuitIconHelp;
extern const std::string_view AboutText;
