// The plot scan and its abort by Escape, and the continuation of an interrupted plot.
//
// Both draw plot pixels and nothing else, and put the Pen back; the pointer is the
// caller's, who takes it off the screen first.
#pragma once

#include <cstdint>

#include "fractal/params.h"

// Blackens the plot area, derives the view from the settings and draws the whole picture
// row by row; Escape stops it mid-pixel and leaves PlotProgress for continuePlot.
void drawPlot();
// Draws an interrupted picture on from the start of its interrupted row.
void continuePlot();

// --- Globals ---------------------------------------------------------------------------
struct PlotProgress {
  int16_t scanRow = 0;   // 1-based screen row of the plot row being drawn
  double columnY = 0.0;  // imaginary part of the pixel being computed
  bool plotAborted = false;
};
extern PlotProgress Progress;
// The settings the last drawPlot started from: the view a window can save at another size.
extern FractalParams PlottedParams;
