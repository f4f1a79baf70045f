// The page's posters and the explorer's pictures: the renderer's own pipeline, kernel and
// colouring in a WebAssembly module of its own, on as many threads as the page asks for. The
// page's program stays untouched; the poster's worker (site/poster-worker.js) calls kelpPoster
// with the last plot's settings and takes the rows, each with its PNG filter byte, which it
// compresses and wraps as a PNG; the explorer's (site/explore-worker.js) calls kelpExplore
// with a view and takes its palette indices.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "fractal/params.h"
#include "gfx/screen.h"
#include "platform/png.h"
#include "render/pipeline.h"
#include "render/view.h"

namespace {
// The picture's rows as a PNG's image data before compression: each row a filter byte (0,
// none) and its width of palette indices.
class ScanlineSink final : public FrameSink {
 public:
  bool begin(const FrameInfo& frame) override {
    rowBytes_ = static_cast<size_t>(frame.width) + 1;
    bytes_.assign(rowBytes_ * static_cast<size_t>(frame.height), 0);
    return true;
  }
  void encode(const uint8_t* pixels, int32_t firstRow, int32_t rows, SinkScratch&,
              std::vector<uint8_t>& out) const override {
    (void)firstRow;
    out.resize(rowBytes_ * static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
      out[r * rowBytes_] = 0;
      std::memcpy(&out[r * rowBytes_ + 1], pixels + r * (rowBytes_ - 1), rowBytes_ - 1);
    }
  }
  bool write(const std::vector<uint8_t>& encoded, int32_t firstRow, int32_t) override {
    std::memcpy(&bytes_[static_cast<size_t>(firstRow) * rowBytes_], encoded.data(), encoded.size());
    return true;
  }
  bool end() override { return true; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  size_t rowBytes_ = 0;
  std::vector<uint8_t> bytes_;
};

ScanlineSink Poster;  // the last poster's rows, until the next

// The palette indices of the unturned picture turned a quarter turn counter-clockwise, row by
// row, top first: unturned row r is the turned picture's column r, unturned column k its row
// (its width - 1 - k), which is the renderer's quarter turn (render/view.h).
class QuarterTurnSink final : public FrameSink {
 public:
  bool begin(const FrameInfo& frame) override {
    rows_ = static_cast<size_t>(frame.width);  // the turned picture's height
    columns_ = static_cast<size_t>(frame.height);
    bytes_.resize(rows_ * columns_);
    return true;
  }
  void encode(const uint8_t* pixels, int32_t, int32_t rows, SinkScratch&, std::vector<uint8_t>& out) const override {
    out.assign(pixels, pixels + rows_ * static_cast<size_t>(rows));
  }
  bool write(const std::vector<uint8_t>& encoded, int32_t firstRow, int32_t rows) override {
    for (int32_t i = 0; i < rows; ++i) {
      const uint8_t* row = &encoded[static_cast<size_t>(i) * rows_];
      const size_t column = static_cast<size_t>(firstRow + i);
      for (size_t k = 0; k < rows_; ++k) bytes_[(rows_ - 1 - k) * columns_ + column] = row[k];
    }
    return true;
  }
  bool end() override { return true; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  size_t rows_ = 0, columns_ = 0;
  std::vector<uint8_t> bytes_;
};

QuarterTurnSink Explored;                     // the last explorer picture, until the next
std::unique_ptr<ThreadPool> ExplorePool;  // kept from picture to picture: a flight draws many
}  // namespace

// The view a plot of these settings draws, at width x height, on `threads` threads: 1 when
// the rows are ready at kelpPosterRows, 0 when memory could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE int kelpPoster(double centreX, double centreY, double juliaX, double juliaY,
                                               int limit, int magnification, int multiplier, int julia,
                                               int width, int height, int threads) {
  FractalParams params;
  params.centreX = centreX;
  params.centreY = centreY;
  params.juliaX = juliaX;
  params.juliaY = juliaY;
  params.iterationLimit = static_cast<int16_t>(limit);
  params.magnification = static_cast<int16_t>(magnification);
  params.multiplier = static_cast<int16_t>(multiplier);
  params.juliaMode = julia != 0 ? FractalMode::Julia : FractalMode::Mandelbrot;
  RenderView view = viewOfParams(params);
  view.width = width;
  view.height = height;
  try {
    // A plot's zoom is at most 10000, where the renderer draws with its double kernel too.
    const std::unique_ptr<Kernel> kernel = makeDoubleKernel(view);
    const BandsColouring colouring(view.limit);
    ThreadPool pool(threads);
    return renderFrame(*kernel, colouring, bandsFrameOf(view), Poster, pool) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    Poster.bytes() = {};
    return 0;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kelpPosterRows() { return Poster.bytes().data(); }
extern "C" EMSCRIPTEN_KEEPALIVE int kelpPosterRowsSize() { return static_cast<int>(Poster.bytes().size()); }
extern "C" EMSCRIPTEN_KEEPALIVE void kelpPosterDone() { Poster.bytes() = {}; }

// The 256 colours of the picture's palette as its PNG holds them (the renderer's widening).
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kelpPosterPalette() {
  static uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = widenComponent(DefaultPalette[i]);
  return palette;
}

// The explorer's view: centre, zoom and limit as the renderer takes them, Mandelbrot or the
// Julia set of (juliaX, juliaY), width x height, turned a quarter turn (the renderer's
// --rotate 90) so that the real axis runs across and the imaginary axis up: drawn unturned
// with its sides swapped and turned by the sink, the same points. The page keeps it on the
// double path (render/deep.h's drawsDeep), where this is kelp-orbit-render's still pixel for
// pixel. 1 when the indices are ready at kelpExploreIndices, 0 when memory could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE int kelpExplore(double centreX, double centreY, double zoom, int limit, int julia,
                                                double juliaX, double juliaY, int width, int height, int threads) {
  RenderView view;
  view.centreX = centreX;
  view.centreY = centreY;
  view.zoom = zoom;
  view.limit = limit;
  view.julia = julia != 0;
  view.juliaX = juliaX;
  view.juliaY = juliaY;
  view.width = height;
  view.height = width;
  try {
    if (!ExplorePool || ExplorePool->size() != threads) ExplorePool = std::make_unique<ThreadPool>(threads);
    const std::unique_ptr<Kernel> kernel = makeDoubleKernel(view);
    const BandsColouring colouring(view.limit);
    return renderFrame(*kernel, colouring, bandsFrameOf(view), Explored, *ExplorePool) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    Explored = QuarterTurnSink();
    return 0;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kelpExploreIndices() { return Explored.bytes().data(); }
