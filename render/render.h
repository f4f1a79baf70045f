// Stills of any view at any size: the plot's escape-time loop on every core and vector
// unit, streamed in bands to a PNG or PCX file. Knows nothing of the interface.
//
// The mapping is pinned so that a picture can be reproduced anywhere: S = min(W, H),
// step = (0.024 / zoom) * (180.0 / S); row 0's real part is centreX - (H / 2.0) * step,
// column 0's imaginary part centreY - (W / 2.0) * step, and each following row and column
// adds step once more, as the plot does. At 180x180 every point is the plot's own.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FractalParams;

constexpr int32_t MaxRenderSide = 65535;   // pixels across or down
constexpr int32_t MaxRenderLimit = 65535;  // counts fit 16 bits

// What to draw; a record the command line and the window fill in.
struct RenderView {
  double centreX = 0.0;  // real part at the centre
  double centreY = 0.0;  // imaginary part at the centre
  double juliaX = 0.0;   // the Julia constant, used when julia is set
  double juliaY = 0.0;
  bool julia = false;
  double zoom = 1.0;    // the program's magnification x multiplier; any value above 0
  int32_t limit = 15;   // iteration limit, 1 to MaxRenderLimit
  int32_t width = 180;  // 1 to MaxRenderSide
  int32_t height = 180;
};

// The points of every row and column, computed once so that no thread's share of the
// picture can change a value.
struct RenderPoints {
  std::vector<double> rowX;     // real part of each row, top first
  std::vector<double> columnY;  // imaginary part of each column, left first
};

// The view a plot of these settings draws: centre, Julia choice, limit, and the zoom as
// computeView forms it (16-bit product, below 1 counting as 1); 180x180.
RenderView viewOfParams(const FractalParams& params);
// The pinned mapping above, by repeated addition.
RenderPoints mapView(const RenderView& view);
// The plot's colour of a count: count mod 15 + 1 below the limit, 0 at it.
inline uint8_t colourOfCount(int32_t count, int32_t limit) {
  return count < limit ? static_cast<uint8_t>(count - 15 * (count / 15) + 1) : 0;
}
// Colours of n counts, as colourOfCount.
void coloursOfCounts(const uint16_t* counts, size_t n, int32_t limit, uint8_t* colours);

// Counts of rows [firstRow, firstRow + rows), row by row, as the plain scalar loop of the
// plot computes them one pixel after the other: the reference every faster path equals.
void scalarCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                  uint16_t* counts);
// The same counts with the widest vector unit of this machine, several vectors in flight
// and a lane refilled as soon as its pixel is done. Safe to call from many threads at once.
void simdCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                uint16_t* counts);
// The colours of those counts, as coloursOfCounts gives them, in one pass.
void simdColours(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                 uint8_t* colours);
// The cores this process may run on: the renderer's threads by default.
int coreCount();
// The instruction set simdCounts runs on here ("AVX2", "SSE4", ...).
const char* simdTargetName();

// How a picture leaves the renderer: bands of whole rows, encoded on any thread (in any
// order, each band on its own), and written strictly in order on one thread at a time.
struct BandEncoder {
  // Encodes rows [firstRow, firstRow + count) of colour indices, width bytes each.
  std::function<void(const uint8_t* rows, int32_t firstRow, int32_t count, std::vector<uint8_t>& out)> encode;
  // Writes one encoded band; false stops the picture.
  std::function<bool(const std::vector<uint8_t>& encoded, int32_t firstRow, int32_t rows)> write;
};

// Whoever watches a picture being made.
struct RenderProgress {
  // Called on the thread that asked for the picture, ten times a second and once at the end.
  std::function<void(int32_t rowsDone)> tick;
};

// Computes the picture on `threads` threads, rows handed out as they are asked for, and
// streams it through the encoder in bands; memory stays bounded by the band ring whatever
// the size; with fewer threads when the system starts fewer. Returns false when a write
// failed; throws std::bad_alloc, once every thread has stopped, when memory could not be had.
bool renderPicture(const RenderView& view, int threads, const BandEncoder& encoder,
                   const RenderProgress* progress = nullptr);

// A PCX line holds its width rounded up to even, which 16 bits must hold.
constexpr int32_t MaxPcxWidth = 65534;

enum class PictureType { Png, Pcx, Unknown };
// The type a file name asks for by its ending, in any case.
PictureType pictureTypeOf(const std::string& path);

// --- The command -----------------------------------------------------------------------
// What a command line asks for.
struct RenderRequest {
  RenderView view;
  std::string output;  // ends in .png or .pcx, any case
  int threads = 1;
  bool quiet = false;
};
// Parses the arguments and reads the parameter file they name, into request. Answers -1 to
// go on with it, or the exit code to end with: 0 after --help or --version (whose text went
// to standard output), 1 a parameter file that cannot be read, 2 a usage error, with the
// one line for standard error in message.
int parseRenderCommand(int argc, char** argv, RenderRequest& request, std::string& message);
// kelp-orbit-render's whole run: parses the arguments, renders, reports; returns the exit
// code (0 done, 1 a file error, 2 a usage error), one line on standard error otherwise.
int renderCommand(int argc, char** argv);
// Renders the view into path (".png" or ".pcx" by its ending) through a temporary file beside
// it, renamed when complete; on failure the temporary is removed, any old file kept, and
// the reason returned.
bool renderToFile(const RenderView& view, int threads, const std::string& path, std::string& reason,
                  const RenderProgress* progress = nullptr);

// --- Globals ---------------------------------------------------------------------------
// The temporary file of the picture being written, for a signal handler to remove.
struct RenderTemporary {
  char path[4096] = {};
  volatile std::sig_atomic_t set = 0;  // path is complete and the file exists
};
extern RenderTemporary PendingTemporary;
