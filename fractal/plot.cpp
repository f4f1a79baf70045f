// The plot scan, its abort by Escape, and the continuation of an interrupted plot.
//
// Pixels go straight into Screen, and the Pen, which normally marks the pointer, serves
// as the write position meanwhile; so the caller has the pointer off for the whole scan.
#include "fractal/plot.h"

#include "fractal/iterate.h"
#include "fractal/params.h"
#include "gfx/draw.h"
#include "gfx/screen.h"

using namespace kelp::fractal;

PlotProgress kelp::fractal::Progress;
FractalParams kelp::fractal::PlottedParams;

namespace {

constexpr int16_t LastRow = PlotFirstRow + PlotSide - 1;  // 1-based screen row of plot row 179
constexpr int RowGap = ScreenWidth - PlotSide;

// Draws the rows from scanRow down to the last one, leaving scanRow at the row where
// Escape stopped it, or at the last row when none stopped it. Points are advanced by repeated addition so
// that a resumed row meets exactly the values of an uninterrupted scan.
void scanRows() {
  setPen(PlotFirstColumn, Progress.scanRow);
  for (int16_t row = Progress.scanRow; row <= LastRow; ++row) {
    Progress.scanRow = row;
    Progress.columnY = View.leftY;
    for (int k = 0; k < PlotSide; ++k) {
      if (Params.juliaMode != FractalMode::Mandelbrot) {
        iterateJulia(View.rowX, Progress.columnY);
      } else {
        iterateMandelbrot(View.rowX, Progress.columnY);
      }
      // The pixel Escape interrupted is blanked rather than left with a false colour.
      const uint8_t colour = Progress.plotAborted ? 0 : pixelColour;
      if (iterationCount < Params.iterationLimit) SCREEN_AT(Pen) = colour;
      Progress.columnY = Progress.columnY + View.step;
      ++Pen;
      if (Progress.plotAborted) break;
    }
    if (Progress.plotAborted) break;
    View.rowX = View.rowX + View.step;
    Pen = static_cast<uint16_t>(Pen + RowGap);
  }
  if (!Progress.plotAborted) Progress.scanRow = LastRow;
}

}  // namespace

// No guard keeps the Pen here: a destructor around the scan would give its inner loop the
// exception edges of the keyboard calls, and the optimiser then keeps z in memory (the
// plot runs about 1.9x slower). The same holds for the scan's callers.
void drawPlot() {
  const uint16_t savedPen = Pen;
  // fillRect's columns are 0-based, its rows 1-based.
  fillRect(PlotFirstColumn - 1, PlotFirstRow, PlotFirstColumn + PlotSide - 2, PlotFirstRow + PlotSide - 1, 0);
  computeView();
  PlottedParams = Params;
  Progress.plotAborted = false;
  Progress.scanRow = PlotFirstRow;
  scanRows();
  Pen = savedPen;
}

void continuePlot() {
  const uint16_t savedPen = Pen;
  Progress.plotAborted = false;
  scanRows();
  Pen = savedPen;
}
