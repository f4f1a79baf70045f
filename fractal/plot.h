// The plot scan and its abort by Escape, and the continuation of an interrupted plot.
//
// Both draw plot pixels and nothing else, and put the Pen back; the pointer is the
// caller's, who takes it off the screen first.
#pragma once

#include <cstdint>

#include "fractal/params.h"

// The picture's place on the screen.
constexpr int16_t PlotFirstColumn = 132;  // 1-based screen column of plot column 0
constexpr int16_t PlotFirstRow = 11;      // 1-based screen row of plot row 0
constexpr int PlotSide = 180;             // pixels a side
constexpr int16_t PlotCentreColumn = PlotFirstColumn + PlotSide / 2;  // the centre pixel's column, 222
constexpr int16_t PlotCentreRow = PlotFirstRow + PlotSide / 2;        // and its row, 101

// Blackens the plot area, derives the view from the settings and draws the whole picture
// row by row; Escape stops it mid-pixel and leaves PlotProgress for continuePlot.
void drawPlot();
// Draws an interrupted picture on from the start of its interrupted row.
void continuePlot();

// --- Globals ---------------------------------------------------------------------------
namespace kelp::fractal {
struct PlotProgress {
  int16_t scanRow = 0;   // 1-based screen row of the plot row being drawn
  double columnY = 0.0;  // imaginary part of the pixel being computed
  bool plotAborted = false;
};
extern PlotProgress Progress;
// The settings the last drawPlot started from: the view a window can save at another size.
extern FractalParams PlottedParams;
}  // namespace kelp::fractal
