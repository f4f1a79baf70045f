// A movie's path of views and the pieces that make its frames.
//
// The zoom changes exponentially in time (a constant zoom speed): between two stops each
// frame is a zoom about the one point P that stays still on the screen, chosen so that the
// segment ends on the next stop's centre; at any depth P is the final point, so it does not
// drift. A segment takes time in proportion to the doublings of its zoom (at least one), so
// the zoom speed is the same throughout. The arithmetic is MPFR at the precision the deepest
// stop needs.
//
// Frames come from pieces: with exact, every frame is a piece of its own, the very picture
// the renderer makes of its view. Otherwise a piece is a keyframe at each doubling of the
// zoom, twice the frame's size each way: the view of the frame one doubling shallower, at
// the pixel step of its own zoom, where the zoom is slow enough for that to pay (at least
// keyframesPayAt frames between two doublings), or everywhere it serves if asked. Every frame between two doublings lies inside both
// neighbouring keyframes (the zoom is about a point on the screen) and is resampled from
// them, weighted by how far it is from each; a frame that does not fit (a pan, a point off
// the screen) is a piece of its own.
//
// A zoom's deep pieces share one reference orbit: at its deeper stop's centre, at the bits
// its deepest piece needs, so that it is computed once. A piece that does not show that
// point (a pan) is drawn from its own centre; so is the deepest stop's own picture, whose
// reference it is anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "movie/view.h"
#include "render/colouring.h"

struct MovieSettings {
  std::vector<RenderView> stops;  // START, the --via views, END: at least two
  double seconds = 10.0;
  int32_t fps = 30;
  int32_t width = 640;
  int32_t height = 360;
  bool exact = false;
  // Keyframes wherever they serve a zoom, even where the zoom is too fast for them to pay.
  bool keyframes = false;
  bool ease = true;  // the speed rising from rest at the start and falling to rest at the end
  // The seconds at which the movie is at each stop, the first 0, rising: each leg then takes
  // its own time. Empty: the legs share the movie's seconds by their doublings.
  std::vector<double> times;
  std::optional<int32_t> limit;  // every frame's; otherwise interpolated in depth between stops
  // A turn in degrees spread over the movie as its path is (eased alike), added to the
  // stops' own turn, as a decimal; empty: none. The stops share one turn and one stretch.
  std::string rotateBy;
  // The renderer's colour options as given (--colouring smooth ...), and what they make.
  std::vector<std::string> colourArguments;
  ColourOptions colours;
};

// Where a frame takes its pixels from a keyframe: frame pixel (r, k) is keyframe pixel
// (row0 + r * scale + k * rowAcross, column0 + r * columnDown + k * columnScale),
// weighted. A keyframe of the frame's own turn has rowAcross = columnDown = 0 and
// columnScale = scale; one of another turn (--rotate-by) is read along slanting lines.
struct FrameSource {
  int32_t piece = -1;
  double weight = 0.0;
  double row0 = 0.0;
  double column0 = 0.0;
  double scale = 1.0;
  double rowAcross = 0.0, columnDown = 0.0, columnScale = 1.0;
  bool slanting() const { return rowAcross != 0.0 || columnDown != 0.0 || columnScale != scale; }
};

struct MoviePiece {
  RenderView view;  // its size too, and the reference it is drawn from
  int32_t reference = -1;  // the plan's reference it shares; -1: its own centre's
  int32_t width = 0;
  int32_t height = 0;
  bool keyframe = false;
  // A palette scale fitted to the movie at the piece's time (movie/colours.h): logarithmic,
  // this scale and offset.
  bool fittedColours = false;
  double scale = 0.0, offset = 0.0;
  std::string name;  // its file in the work folder: key-000012.png, frame-000345.png
};

struct MovieFrame {
  RenderView view;  // at the frame's size
  // One source of weight 1 at scale 1 for a frame that is a piece of its own.
  std::vector<FrameSource> sources;
};

// The frames a doubling from which keyframes pay for frames of this size: a keyframe holds
// the pixels of about four frames and costs a little more a pixel, while every piece has a
// cost of its own (its file, its start) that weighs most on small frames (measured with
// bench/movie/crossover.sh: keyframes win from 3 frames a doubling at 320x180, from 4 at
// 640x360, while at 960x540 rendering every frame still wins at 4).
// A turning movie's keyframes hold more pixels, and pay from more frames in proportion.
int32_t keyframesPayAt(const MovieSettings& settings);

struct MoviePlan {
  std::vector<MoviePiece> pieces;
  std::vector<MovieFrame> frames;
  int32_t keyedFrames = 0;  // frames resampled from keyframes
  int32_t fastFrames = 0;   // frames of their own where the zoom is too fast for keyframes to pay
  // The reference orbits deep pieces share: each the view of its point (centre), Julia
  // constant, the bits and the highest limit of the pieces that share it.
  std::vector<RenderView> references;
};

// Pixels a keyframe has beyond twice the frame's size on every side.
constexpr int32_t KeyMargin = 2;
// The widest and tallest frame that keyframes make (32765): its keyframes are still pictures
// the renderer can draw again from their view, as every piece is. --exact frames go to
// MaxRenderSide / 2.
constexpr int32_t MaxKeyedSide = (MaxRenderSide - 2 * KeyMargin) / 2;

// The most frames a movie has (over nine hours at 30 frames a second): a plan of that many
// holds half a gigabyte and takes half a minute.
constexpr int32_t MaxMovieFrames = 1000000;

// Why the stops cannot make one movie, or "": they differ in their turn or stretch (a
// movie's are one along its path: --rotate-by turns it), or the turn with --rotate-by's
// leaves -360000 to 360000 degrees.
std::string pathFault(const MovieSettings& settings);
// The size of the movie's keyframes: twice the frame's and KeyMargin more on every side;
// with a turn over the movie a square around the frame turned any way, twice its diagonal.
std::pair<int32_t, int32_t> keyframeSize(const MovieSettings& settings);

// The share of the path at the share of the movie's time, with the ease of its start and end.
double eased(double share);
// The frames of the settings: round(seconds * fps), at least one.
int32_t frameCount(const MovieSettings& settings);
// The plan; the first frame is START's view, the last END's.
MoviePlan planMovie(const MovieSettings& settings);
