// The main screen's work: clicks on the control panel and in the plot area, and the plot
// they request, each with the pointer taken off the screen while it draws.
#pragma once

#include <cstdint>

// A left click: icons, multiplier arrows, reset, recentring in the plot area.
void onLeftClick();
// A right click: one slider step, the Julia pick, the help and about boxes.
void onRightClick();
// The left button held: one slider step per poll on a slider arrow.
void onLeftHeld();
// The centre becomes the point under (x, y) of the picture on the screen.
void recentreAt(int16_t x, int16_t y);
// The Julia constant becomes the point under (x, y) of the picture on the screen.
void pickJuliaAt(int16_t x, int16_t y);
// The requested plot: the whole picture drawn with the pointer off (fractal/plot.h).
void plotScan();
// On a both-button click over the plot area, continues an interrupted picture from the
// start of its interrupted row, with the centre readout showing that picture's centre.
void resumePlot();
