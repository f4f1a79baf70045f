// The explorer's views: the renderer's views (render/view.h) as a screen shows them, the real
// axis across and the imaginary axis up, and the moves a pointer makes, in exact decimals.
//
// The renderer's unturned picture has the real part growing down its rows and the imaginary
// part across its columns; the explorer's views are turned a quarter turn (rotate = 90, as
// kelp-orbit-render --rotate 90 draws them), so that the real axis runs across and the
// imaginary axis up, and the point of screen pixel (x, y) is
//   X + (x - W / 2) step  +  i (Y + (H / 2 - 1 - y) step).
// Every move is computed in MPFR at the bits the new view needs and written back as
// decimals, so that a flight to 1e100000 loses no digit on the way.
#pragma once

#include <cstdint>
#include <string>

#include "render/view.h"

// The screen's size of a view: width across, height down.
struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// The view drawn on a screen of that size, turned so that the real axis runs across.
RenderView viewOnScreen(RenderView view, ScreenSize screen);
// The turn every explorer view has, in degrees.
constexpr char ScreenTurn[] = "90";
// The screen a view is drawn on.
ScreenSize screenOf(const RenderView& view);

// The shallowest zoom the explorer goes to; the deepest is the renderer's, 10^MaxZoomPower.
constexpr double LeastZoom = 1e-2;

// A move: the centre goes by (right, up) screen pixels of the view as it was, and the zoom is
// multiplied by factor. False when the zoom would leave [LeastZoom, 10^MaxZoomPower]: the
// view then stops at the edge (the zoom set to it) and `stopped` says so.
struct MoveResult {
  RenderView view;
  bool stopped = false;
};
MoveResult movedBy(const RenderView& view, double right, double up, double factor);
// A zoom by factor about screen point (x, y), which stays where it is.
MoveResult zoomedAbout(const RenderView& view, double x, double y, double factor);
// The picture dragged by (dx, dy) screen pixels: the point under the pointer follows it.
MoveResult panned(const RenderView& view, double dx, double dy);
// The point under screen pixel (x, y), as decimals.
struct DecimalPoint {
  std::string x, y;
};
DecimalPoint pointAt(const RenderView& view, double x, double y);

// Where `to`'s centre lies on `from`'s screen, in `from`'s pixels right and down of its centre,
// and `to`'s pixel step in `from`'s steps: what the preview moves and scales the last picture by.
struct ViewShift {
  double right = 0.0, down = 0.0;
  double scale = 1.0;
  bool valid = false;  // false when the two are too far apart for a double to hold it
};
ViewShift shiftBetween(const RenderView& from, const RenderView& to);
