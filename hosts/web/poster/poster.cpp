// The page's posters: the renderer's own pipeline, kernel and colouring in a WebAssembly
// module of its own, on as many threads as the page asks for. The page's program stays
// untouched; the poster's worker (site/poster-worker.js) calls kelpPoster with the last
// plot's settings and takes the rows, each with its PNG filter byte, which it compresses
// and wraps as a PNG.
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
