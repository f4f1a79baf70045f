// The page's posters and the explorer's pictures: the renderer's own pipeline, kernel and
// colouring in a WebAssembly module of its own, on as many threads as the page asks for. The
// page's program stays untouched; the poster's worker (site/poster-worker.js) calls kelpPoster
// with the last plot's settings and takes the rows, each with its PNG filter byte, which it
// compresses and wraps as a PNG; the explorer's (site/explore-worker.js) calls kelpExplore
// with a view and takes its palette indices.
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// The explorer's passes, as the native explorer's engine draws them: a view begun
// (kelpExploreBegin) is computed a band of the screen's columns at a time (kelpExploreColumns),
// each band in tasks of a few thousand pixels on the pool. The page writes the number of the
// newest view it asked for into ExploreLive, which the module's memory shares with it: a task
// of an older view finds it changed and the band is dropped, so that the newest input waits
// for one task at most.
namespace {
std::atomic<int32_t> ExploreLive{0};
static_assert(std::atomic<int32_t>::is_always_lock_free && sizeof(ExploreLive) == 4);

constexpr size_t TaskPixels = 4096;

struct Exploration {
  RenderView view;  // unturned: its rows are the screen's columns
  std::unique_ptr<Kernel> kernel;
  int32_t generation = 0;
  std::vector<uint32_t> counts;  // of one band
  std::vector<uint8_t> indices;  // its palette indices, unturned
  std::vector<uint32_t> pixels;  // the band's canvas pixels (RGBA bytes), its rows top first
  uint32_t colours[256] = {};
};
Exploration Explorer;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int32_t* kelpExploreLive() { return reinterpret_cast<int32_t*>(&ExploreLive); }

// Begins view `generation` (kelpExplore's arguments) at width x height: 1, or 0 when memory
// could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE int kelpExploreBegin(double centreX, double centreY, double zoom, int limit, int julia,
                                                     double juliaX, double juliaY, int width, int height,
                                                     int threads, int generation) {
  Exploration& e = Explorer;
  e.view = RenderView();
  e.view.centreX = centreX;
  e.view.centreY = centreY;
  e.view.zoom = zoom;
  e.view.limit = limit;
  e.view.julia = julia != 0;
  e.view.juliaX = juliaX;
  e.view.juliaY = juliaY;
  e.view.width = height;
  e.view.height = width;
  e.generation = generation;
  for (int i = 0; i < 256; ++i)
    e.colours[i] = 0xFF000000u | (uint32_t{widenComponent(DefaultPalette[3 * i + 2])} << 16) |
                   (uint32_t{widenComponent(DefaultPalette[3 * i + 1])} << 8) | widenComponent(DefaultPalette[3 * i]);
  try {
    if (!ExplorePool || ExplorePool->size() != threads) ExplorePool = std::make_unique<ThreadPool>(threads);
    e.kernel = makeDoubleKernel(e.view);
    return 1;
  } catch (const std::bad_alloc&) {
    e.kernel.reset();
    return 0;
  }
}

// The worker's own: a band of the screen's columns is ready (count wide, the view's height
// tall, its rows top first), to be copied now.
EM_JS(void, kelpExploreBandReady, (int first, int count, const uint32_t* pixels), {
  self.kelpExploreBandReady(first, count, pixels);
});

namespace {
// Columns a band: about this many pixels, a few tasks for each thread.
int32_t bandColumns(size_t height, int threads) {
  const size_t pixels = std::max<size_t>(size_t{1} << 16, static_cast<size_t>(threads) * 4 * TaskPixels);
  return static_cast<int32_t>(std::clamp<size_t>(pixels / height, 1, static_cast<size_t>(Explorer.view.height)));
}

// Band b turned (unturned row r, column k is the band's column r, row height - 1 - k) into
// the pixels, and handed to the worker.
void showBand(int32_t b, int32_t columns) {
  Exploration& e = Explorer;
  const auto height = static_cast<size_t>(e.view.width);
  const int32_t first = b * columns;
  const auto band = static_cast<size_t>(std::min(columns, e.view.height - first));
  e.pixels.resize(band * height);
  const uint8_t* indices = e.indices.data() + static_cast<size_t>(first) * height;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* from = indices + (height - 1 - y);
    uint32_t* line = e.pixels.data() + y * band;
    for (size_t r = 0; r < band; ++r) line[r] = e.colours[from[r * height]];
  }
  kelpExploreBandReady(first, static_cast<int>(band), e.pixels.data());
}
}  // namespace

// The view begun, on the pool in one run: its bands handed over (kelpExploreBandReady) as
// each is done, from the calling thread while the pool computes. 1 when done, 0 when a newer
// view made it stale, -1 when memory could not be had.
extern "C" EMSCRIPTEN_KEEPALIVE int kelpExploreRun() {
  Exploration& e = Explorer;
  if (!e.kernel) return -1;
  const auto height = static_cast<size_t>(e.view.width);  // the screen's, an unturned row's length
  const int32_t count = e.view.height;                     // the screen's columns
  const int32_t columns = bandColumns(height, ExplorePool->size());
  const int32_t bands = (count + columns - 1) / columns;
  std::unique_ptr<std::atomic<int32_t>[]> left;
  try {
    e.counts.resize(static_cast<size_t>(count) * height);
    e.indices.resize(e.counts.size());
    left.reset(new std::atomic<int32_t>[static_cast<size_t>(bands)]);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int32_t b = 0; b < bands; ++b) left[b] = std::min(columns, count - b * columns);
  // Tasks never straddle a band, so that a band is done when its tasks are.
  const int32_t rowsPerTask = std::clamp<int32_t>(static_cast<int32_t>(TaskPixels / height), 1, columns);
  const int32_t tasksPerBand = (columns + rowsPerTask - 1) / rowsPerTask;
  const int32_t tasks = bands * tasksPerBand;
  const BandsColouring colouring(e.view.limit);
  const auto stale = [&] { return ExploreLive.load(std::memory_order_relaxed) != e.generation; };
  int32_t shown = 0;  // bands handed over, in order
  const auto showDone = [&] {
    while (shown < bands && left[shown].load(std::memory_order_acquire) == 0 && !stale()) showBand(shown++, columns);
  };
  std::atomic<int32_t> next{0};
  ExplorePool->run(
      [&](int) {
        for (int32_t t = next.fetch_add(1); t < tasks && !stale(); t = next.fetch_add(1)) {
          const int32_t b = t / tasksPerBand;
          const int32_t row = b * columns + (t % tasksPerBand) * rowsPerTask;
          const int32_t rows = std::min({rowsPerTask, count - row, (b + 1) * columns - row});
          if (rows <= 0) continue;
          const size_t at = static_cast<size_t>(row) * height;
          KernelRows out;
          out.counts = e.counts.data() + at;
          e.kernel->countRows(row, rows, out);
          colouring.colour(out, static_cast<size_t>(rows) * height, e.indices.data() + at);
          left[b].fetch_sub(rows, std::memory_order_acq_rel);
        }
      },
      showDone, std::chrono::milliseconds(8));
  if (stale()) return 0;
  showDone();
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* kelpExplorePixels() { return Explorer.pixels.data(); }
