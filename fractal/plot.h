// The plot scan, its abort by Escape, and the resumption of an interrupted plot.
#pragma once

#include <cstdint>

// Draws the whole picture into the plot area row by row; Escape stops it mid-pixel.
void plotScan();
// On a both-button click over the plot area, continues an interrupted picture from the
// start of its interrupted row.
void resumePlot();

// --- Globals ---------------------------------------------------------------------------
struct PlotProgress {
  int16_t scanRow = 0;     // 1-based screen row of the plot row being drawn
  double columnY = 0.0;    // imaginary part of the pixel being computed
  bool plotAborted = false;
};
extern PlotProgress Progress;
