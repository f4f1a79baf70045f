// What a picture shows: the view record and the pinned mapping from pixels to points.
//
// The mapping is pinned so that a picture can be reproduced anywhere: S = min(W, H),
// step = (0.024 / zoom) * (180.0 / S); row 0's real part is centreX - (H / 2.0) * step,
// column 0's imaginary part centreY - (W / 2.0) * step, and each following row and column
// adds step once more, as the plot does. At 180x180 every point is the plot's own.
//
// A view may be turned (RenderView::rotation): the picture turns counter-clockwise on the
// screen about the middle of its pixels, half a step up and left of the centre, so that a
// quarter turn is exactly the unturned picture's pixels transposed and flipped: its points
// are the unturned mapping's rows and columns, reversed or swapped (mapSamples). Any other
// angle is render/mapping.h's, which forms the points from the decimals.
//
// A view also carries the decimals it was given (centre, zoom, Julia constant, any length):
// the doubles beside them are their nearest values, what the double path draws, and the
// deep path (render/deep.h) draws the decimals themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/formula.h"

struct FractalParams;

constexpr int32_t MaxRenderSide = 65535;   // pixels across or down
constexpr int32_t MaxRenderLimit = 100000000;  // the iteration limit's ceiling
// The deepest zoom, as a power of ten: its reference orbit needs 3.3 bits a power, and a
// million bits make an update of it cost about a millisecond.
constexpr int32_t MaxZoomPower = 300000;

// What to draw; a record the command line and the window fill in.
struct RenderView {
  double centreX = 0.0;  // real part at the centre
  double centreY = 0.0;  // imaginary part at the centre
  double juliaX = 0.0;   // the Julia constant, used when julia is set
  double juliaY = 0.0;
  bool julia = false;
  Formula formula;      // what is iterated (render/formula.h); Mandelbrot's z^2 + c unless set
  double zoom = 1.0;    // the program's magnification x multiplier; any value above 0
  int32_t limit = 15;   // iteration limit, 1 to MaxRenderLimit
  int32_t width = 180;  // 1 to MaxRenderSide
  int32_t height = 180;
  // The decimals the values were given as, exactly; empty where the double is the value
  // (a view of the plot, a test's). Set through setCentre, setJuliaConstant and setZoom,
  // so that each double stays the nearest of its decimal.
  std::string centreXDecimal, centreYDecimal, juliaXDecimal, juliaYDecimal, zoomDecimal;
  // The deep path's reference orbit when it is not the centre's (a movie's frames share the
  // one at the zoom's deepest point): its point as decimals and the bits it is computed at.
  // Empty: the centre at the bits the view needs (render/reference.h).
  std::string referenceXDecimal, referenceYDecimal;
  int32_t referencePrecision = 0;  // bits
  // The turn of the picture in degrees, counter-clockwise, as a decimal; empty: none.
  std::string rotationDecimal;
  // A stretch of the picture: A times along the screen direction of ANGLE degrees
  // counter-clockwise from down the rows (render/mapping.h), as decimals; empty: none.
  std::string stretchDecimal, stretchAngleDecimal;

  bool operator==(const RenderView&) const = default;
};

// The values of a view that a decimal can give.
enum class ViewValue { CentreX, CentreY, JuliaX, JuliaY, Zoom };
// Sets a value from a decimal (isDecimal holds): the text kept, the double its nearest.
// The zoom's double saturates at the largest double, where only the deep path draws.
void setViewValue(RenderView& view, ViewValue which, std::string_view decimal);
// The value as a decimal: the text it was given, or else the shortest decimal of its double.
std::string decimalOf(const RenderView& view, ViewValue which);

// The points of every row and column, computed once so that no thread's share of the
// picture can change a value. The point of row r and column k is
// (rowX[r] + columnX[k], rowY[r] + columnY[k]), where an empty array adds nothing (no sum
// is formed): unturned, the real part is a row's and the imaginary part a column's.
struct RenderPoints {
  std::vector<double> rowX;     // real part of each row, top first
  std::vector<double> columnY;  // imaginary part of each column, left first
  std::vector<double> rowY;     // the turned picture's other parts; empty unturned
  std::vector<double> columnX;
  double pointX(size_t r, size_t k) const {
    return columnX.empty() ? rowX[r] : rowX.empty() ? columnX[k] : rowX[r] + columnX[k];
  }
  double pointY(size_t r, size_t k) const {
    return rowY.empty() ? columnY[k] : columnY.empty() ? rowY[r] : rowY[r] + columnY[k];
  }
};

// Whether text is a turn a view takes: a decimal of at most MaxRotationLength characters
// from -360000 to 360000 degrees.
constexpr size_t MaxRotationLength = 200;
bool isRotation(std::string_view text);
// The view's turn in quarter turns, 0 to 3, when it is exactly a whole number of them
// (no turn at all is 0) and the view is not stretched; -1 for any other angle or a stretch.
int quarterTurns(const RenderView& view);
// Whether text is a stretch's factor: a decimal from 1/64 to 64.
bool isStretch(std::string_view text);

// The view a plot of these settings draws: centre, Julia choice, limit, and the zoom as
// computeView forms it (16-bit product, below 1 counting as 1); 180x180.
RenderView viewOfParams(const FractalParams& params);
// The pinned mapping above, by repeated addition; a view turned by whole quarter turns
// alone (render/mapping.h's mapPoints serves every angle).
RenderPoints mapView(const RenderView& view);
// The step between the pixels of the pinned mapping.
double pixelStep(const RenderView& view);
// The points of N x N samples a pixel, at fixed places inside it: sample j of row r at
// rowX[r] + ((j + 0.5) / N - 0.5) * step (the pixel's own point in the middle for odd N),
// and the same across the columns; N = 1 is mapView. Turned by a quarter turn, the
// unturned mapping of the view with its sides swapped, so that the samples are those of
// the unturned picture transposed and flipped; turned by a half, those reversed.
RenderPoints mapSamples(const RenderView& view, int32_t samples);
// The unturned mapping's values along one side of n pixels, from a centre: the rows' real
// parts (n = H) or the columns' imaginary parts (n = W), N samples a pixel.
std::vector<double> axisPoints(double centre, int32_t n, double step, int32_t samples);
// The cores this process may run on: the renderer's threads by default.
int coreCount();
