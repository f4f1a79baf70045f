// The explorer's engine: previews, passes, the shared reference and the kept counts.
#include "explore/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>

#include <mpfr.h>

#include "gfx/screen.h"
#include "platform/png.h"
#include "render/deep.h"
#include "render/pipeline.h"
#include "render/pool.h"
#include "render/reference.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a kernel found over a grid of the renderer's rows and columns.
struct Found {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;

  // Every value is written by the kernel before it is read: the room of the last view is
  // taken as it is, neither cleared nor given back.
  void resize(int32_t w, int32_t h, const KernelWants& wants) {
    width = w, height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    counts.resize(n);
    smooth.resize(wants.smooth ? n : 0);
    distance.resize(wants.distance ? n : 0);
  }
  KernelRows rowsFrom(int32_t row) {
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width);
    KernelRows out;
    out.counts = counts.data() + at;
    if (!smooth.empty()) out.smooth = smooth.data() + at;
    if (!distance.empty()) out.distance = distance.data() + at;
    return out;
  }
};

// A pass's blocks: one point of each size x size block.
constexpr int32_t FirstBlock = 16;
constexpr int32_t SecondBlock = 4;
// Pixels a task of the exact pass: small enough that a newer view waits for little.
constexpr size_t TaskPixels = 4096;
// The frame is handed over this often while a pass runs.
constexpr std::chrono::milliseconds PublishEvery{8};
// Bits a fresh reference has beyond its view's needs: zooming in by up to 2^48 keeps it.
constexpr long HeadroomBits = 48;
// Where nothing is known yet.
constexpr uint32_t Unknown = 0xFF202020u;

uint32_t argbOf(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}

// The screen pixels of colour bytes: the picture's rows are the screen's.
struct ScreenPainter {
  PixelFormat format = PixelFormat::Indexed8;
  uint32_t palette[256] = {};

  explicit ScreenPainter(PixelFormat f) : format(f) {
    for (int i = 0; i < 256; ++i)
      palette[i] = argbOf(widenComponent(DefaultPalette[3 * i]), widenComponent(DefaultPalette[3 * i + 1]),
                          widenComponent(DefaultPalette[3 * i + 2]));
  }
  uint32_t pixel(const uint8_t* bytes, size_t i) const {
    return format == PixelFormat::Indexed8 ? palette[bytes[i]]
                                           : argbOf(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
  }
};

std::unique_ptr<Colouring> colouringOf(const ColourOptions& options, int32_t limit) {
  if (isPaletted(options)) return std::make_unique<BandsColouring>(limit);
  return makeTrueColouring(options, limit);
}

ColourOptions explorerColours(ColourOptions options) {
  options.samples = 1;
  options.depth = 8;
  return options;
}

// What the colouring shown needs, and no more: smooth counts cost the renderer's bands a
// second pass of each escaped pixel's last steps. A colouring chosen later that needs more
// computes the view again.
KernelWants wantsFor(const ColourOptions& options) {
  KernelWants wants;
  wants.smooth = options.kind != ColouringKind::Bands;
  wants.distance = options.kind == ColouringKind::Distance;
  return wants;
}

bool covers(const KernelWants& found, const KernelWants& needed) {
  return (found.smooth || !needed.smooth) && (found.distance || !needed.distance);
}

// The view a reference orbit is of: the point alone, at its limit.
bool sameJulia(const RenderView& a, const RenderView& b) {
  if (a.julia != b.julia) return false;
  return !a.julia || (decimalOf(a, ViewValue::JuliaX) == decimalOf(b, ViewValue::JuliaX) &&
                      decimalOf(a, ViewValue::JuliaY) == decimalOf(b, ViewValue::JuliaY));
}

// Whether an orbit of refView (its centre, limit) at bits serves the view: the same set,
// enough bits and iterations, and its point on the view's picture.
bool serves(const RenderView& refView, long bits, const RenderView& view) {
  // Too many bits would be paid at every step, and a view saved with them would not load.
  if (!sameJulia(refView, view) || bits < referenceBits(view) || bits > mostReferenceBits(view) ||
      refView.limit < view.limit)
    return false;
  RenderView at = view;
  setViewValue(at, ViewValue::CentreX, decimalOf(refView, ViewValue::CentreX));
  setViewValue(at, ViewValue::CentreY, decimalOf(refView, ViewValue::CentreY));
  const ViewShift shift = shiftBetween(view, at);
  const ScreenSize s = screenOf(view);
  return shift.valid && std::fabs(shift.right) <= s.width / 2.0 && std::fabs(shift.down) <= s.height / 2.0;
}

}  // namespace

struct ExploreEngine::State {
  explicit State(int threads) : pool(std::max(threads, 1)) {}

  ThreadPool pool;
  mutable std::mutex lock;
  std::condition_variable wake, rested;

  // Under lock: what is asked for.
  RenderView target;
  bool hasTarget = false;
  uint64_t generation = 0;
  bool quit = false;
  ColourOptions colours;
  uint64_t colourGeneration = 0;
  KernelWants drawingWants;  // what the latest view's passes find
  bool autoLimit = true;
  int32_t ceiling = 1000000;
  Clock::time_point inputAt;
  // Under lock: what is shown.
  std::vector<uint32_t> screen, spare;
  ScreenSize screenSize;
  RenderView shown;  // the view the screen is a picture (or preview) of
  bool shownValid = false;
  uint64_t screenVersion = 0, takenVersion = 0;
  EngineStatus status;
  uint64_t restGeneration = UINT64_MAX, restColours = UINT64_MAX;
  RestPicture rest;
  // Under lock: the reference being computed, so that a view it cannot serve stops it.
  RenderView computing;
  long computingBits = 0;
  bool computingReference = false;
  std::atomic<bool> cancelReference{false};
  std::atomic<uint64_t> live{0};  // generation, for the pool's look without the lock

  // The engine's thread alone.
  std::unique_ptr<SharedReference> reference;
  Found blocks[2], exact;
  uint64_t doneGeneration = 0, doneColours = 0;
  ColourOptions drawnColours;
  RenderView drawing;
  bool exactDone = false;
  RenderView exactOf;  // the view asked for whose exact pass is done, before its limit rose
  std::vector<uint8_t> restBytes;
  std::vector<uint32_t> painted;  // a coarse pass's screen, before it is shown

  bool stale(uint64_t gen) const { return live.load(std::memory_order_relaxed) != gen; }

  void previewLocked(const RenderView& to, const ViewShift& shift);
  bool ensureReference(const RenderView& view, uint64_t gen);
  RenderView drawnFrom(const RenderView& view) const;
  // One point of each size x size block found and shown: false when stale.
  // The kernel's time on all threads is added to kernelNs when given.
  bool paintBlocks(const RenderView& view, int32_t size, Found& out, uint64_t gen, const KernelWants& wants,
                   const ColourOptions& options, std::atomic<int64_t>* kernelNs = nullptr);
  bool computeExact(const RenderView& view, uint64_t gen, const KernelWants& wants, const ColourOptions& options);
  void paintRows(const uint8_t* bytes, PixelFormat format, int32_t firstRow, int32_t rows, uint64_t gen);
  // The picture at rest in the colours given (a fitted scale fitted to it): the exact pass's
  // bytes when they were coloured so already, else coloured anew from what was found.
  void colourRest(uint64_t gen, ColourOptions options, uint64_t colourGen, const ColourOptions* coloured);
  void run(RenderView view, uint64_t gen, const ColourOptions& options, uint64_t colourGen);
  // Runs task(i) for i in [0, tasks) on the pool, newest view first: stops when stale.
  bool onPool(int32_t tasks, uint64_t gen, const std::function<void(int32_t)>& task,
              const std::function<void()>& tick = {});
  void setPass(uint64_t gen, EnginePass pass) {
    const std::lock_guard<std::mutex> held(lock);
    if (gen == generation) status.pass = pass;
  }
};

ExploreEngine::ExploreEngine(int threads) : s_(std::make_unique<State>(threads)) {
  worker_ = std::thread([this] {
    serve();
    // MPFR keeps constants (log 2 for the reference's precision) in a cache of each thread's
    // own, which nothing frees when the thread ends.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  });
}

ExploreEngine::~ExploreEngine() {
  {
    const std::lock_guard<std::mutex> held(s_->lock);
    s_->quit = true;
    ++s_->generation;
    s_->live = s_->generation;
    s_->cancelReference = true;
  }
  s_->wake.notify_all();
  worker_.join();
}

void ExploreEngine::State::previewLocked(const RenderView& to, const ViewShift& shift) {
  const ScreenSize size = screenOf(to);
  const size_t n = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  // The frame before last is the room for the next: no fresh pages to fault in each time.
  std::vector<uint32_t>& next = spare;
  next.resize(n);
  const bool moved = shownValid && !screen.empty() && shift.valid;
  const ScreenSize old = screenSize;
  std::vector<int32_t> column(static_cast<size_t>(size.width), -1), row(static_cast<size_t>(size.height), -1);
  if (moved) {
    for (int32_t x = 0; x < size.width; ++x) {
      const double at = old.width / 2.0 + shift.right + (x - size.width / 2.0) * shift.scale;
      const double nearest = std::floor(at + 0.5);
      column[static_cast<size_t>(x)] = nearest >= 0 && nearest < old.width ? static_cast<int32_t>(nearest) : -1;
    }
    for (int32_t y = 0; y < size.height; ++y) {
      const double at = old.height / 2.0 - 1.0 + shift.down - (size.height / 2.0 - 1.0 - y) * shift.scale;
      const double nearest = std::floor(at + 0.5);
      row[static_cast<size_t>(y)] = nearest >= 0 && nearest < old.height ? static_cast<int32_t>(nearest) : -1;
    }
  }
  // Each pixel written once: the old picture's where it reaches, nothing known elsewhere.
  for (int32_t y = 0; y < size.height; ++y) {
    const int32_t from = row[static_cast<size_t>(y)];
    uint32_t* line = next.data() + static_cast<size_t>(y) * static_cast<size_t>(size.width);
    if (from < 0) {
      std::fill(line, line + size.width, Unknown);
      continue;
    }
    const uint32_t* source = screen.data() + static_cast<size_t>(from) * static_cast<size_t>(old.width);
    for (int32_t x = 0; x < size.width; ++x) {
      const int32_t c = column[static_cast<size_t>(x)];
      line[x] = c >= 0 ? source[c] : Unknown;
    }
  }
  screen.swap(next);
  screenSize = size;
  shown = to;
  shownValid = true;
  ++screenVersion;
}

void ExploreEngine::show(const RenderView& view) {
  const Clock::time_point input = Clock::now();
  RenderView from;
  bool hadFrame = false, computing = false;
  RenderView computingView;
  long computingBits = 0;
  {
    // The older work is stale from now: it paints nothing more while the preview is made.
    const std::lock_guard<std::mutex> held(s_->lock);
    if (s_->hasTarget && view == s_->target) return;
    s_->inputAt = input;
    s_->target = view;
    s_->hasTarget = true;
    ++s_->generation;
    s_->live = s_->generation;
    from = s_->shown, hadFrame = s_->shownValid;
    computing = s_->computingReference, computingView = s_->computing, computingBits = s_->computingBits;
  }
  // The decimals' arithmetic outside the lock: the pool's threads go on meanwhile.
  const ViewShift shift = hadFrame ? shiftBetween(from, view) : ViewShift{};
  if (computing && !serves(computingView, computingBits, view)) s_->cancelReference = true;
  {
    const std::lock_guard<std::mutex> held(s_->lock);
    if (s_->target == view) {
      if (hadFrame && !(s_->shown == from)) {
        // The frame moved on while the shift was worked out (a newer show): shift afresh.
        s_->previewLocked(view, shiftBetween(s_->shown, view));
      } else {
        s_->previewLocked(view, shift);
      }
      s_->status.pass = EnginePass::Preview;
      s_->status.view = view;
      s_->status.rowsDone = 0;
    }
  }
  s_->wake.notify_all();
}

RenderView ExploreEngine::view() const {
  const std::lock_guard<std::mutex> held(s_->lock);
  return s_->target;
}

void ExploreEngine::setColours(const ColourOptions& colours) {
  {
    const std::lock_guard<std::mutex> held(s_->lock);
    s_->colours = explorerColours(colours);
    ++s_->colourGeneration;
    // Smooth counts and distances are found only when they are shown: a colouring that
    // needs what the view's passes do not find computes it again.
    if (!covers(s_->drawingWants, wantsFor(colours)) && s_->hasTarget) {
      ++s_->generation;
      s_->live = s_->generation;
      s_->inputAt = Clock::now();
    }
  }
  s_->wake.notify_all();
}

ColourOptions ExploreEngine::colours() const {
  const std::lock_guard<std::mutex> held(s_->lock);
  return s_->colours;
}

void ExploreEngine::setAutoLimit(bool automatic, int32_t ceiling) {
  const std::lock_guard<std::mutex> held(s_->lock);
  s_->autoLimit = automatic;
  s_->ceiling = std::clamp(ceiling, 1, MaxRenderLimit);
}

bool ExploreEngine::takeFrame(std::vector<uint32_t>& argb, ScreenSize& size) {
  const std::lock_guard<std::mutex> held(s_->lock);
  if (s_->takenVersion == s_->screenVersion) return false;
  argb = s_->screen;
  size = s_->screenSize;
  s_->takenVersion = s_->screenVersion;
  return true;
}

EngineStatus ExploreEngine::status() const {
  const std::lock_guard<std::mutex> held(s_->lock);
  EngineStatus st = s_->status;
  st.computingReference = s_->computingReference;
  return st;
}

bool ExploreEngine::atRest() const {
  const std::lock_guard<std::mutex> held(s_->lock);
  return s_->restGeneration == s_->generation && s_->restColours == s_->colourGeneration;
}

bool ExploreEngine::waitForRest(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> held(s_->lock);
  return s_->rested.wait_for(held, timeout, [&] {
    return s_->restGeneration == s_->generation && s_->restColours == s_->colourGeneration;
  });
}

bool ExploreEngine::restPicture(RestPicture& out) const {
  const std::lock_guard<std::mutex> held(s_->lock);
  if (s_->restGeneration != s_->generation || s_->restColours != s_->colourGeneration) return false;
  out = s_->rest;
  return true;
}

void ExploreEngine::serve() {
  State& s = *s_;
  for (;;) {
    std::unique_lock<std::mutex> held(s.lock);
    s.wake.wait(held, [&] {
      return s.quit || (s.hasTarget && s.generation != s.doneGeneration) ||
             (s.restGeneration == s.generation && s.colourGeneration != s.restColours);
    });
    if (s.quit) return;
    const uint64_t gen = s.generation;
    const ColourOptions options = s.colours;
    const uint64_t colourGen = s.colourGeneration;
    if (gen != s.doneGeneration) {
      s.doneGeneration = gen;
      const RenderView view = s.target;
      held.unlock();
      try {
        s.run(view, gen, options, colourGen);
      } catch (const std::bad_alloc&) {
        // A picture too large for the memory: the preview stays, the status says nothing new.
      }
    } else {
      held.unlock();
      try {
        if (s.exactDone) s.colourRest(gen, options, colourGen, nullptr);
      } catch (const std::bad_alloc&) {
      }
    }
  }
}

bool ExploreEngine::State::onPool(int32_t tasks, uint64_t gen, const std::function<void(int32_t)>& task,
                                  const std::function<void()>& tick) {
  std::atomic<int32_t> next{0};
  std::atomic<bool> outOfMemory{false};
  pool.run(
      [&](int) {
        try {
          for (int32_t t = next.fetch_add(1); t < tasks && !stale(gen); t = next.fetch_add(1)) task(t);
        } catch (const std::bad_alloc&) {
          outOfMemory = true;
          next = tasks;
        }
      },
      tick, PublishEvery);
  if (outOfMemory) throw std::bad_alloc();
  return !stale(gen);
}

bool ExploreEngine::State::ensureReference(const RenderView& view, uint64_t gen) {
  const bool named = !view.referenceXDecimal.empty();
  if (reference && serves(reference->view, reference->orbit.bits, view) &&
      (!named || (reference->orbit.bits == referenceBitsOf(view) &&
                  decimalOf(reference->view, ViewValue::CentreX) == view.referenceXDecimal &&
                  decimalOf(reference->view, ViewValue::CentreY) == view.referenceYDecimal)))
    return true;
  auto fresh = std::make_unique<SharedReference>();
  // Of the point the view names, or of its centre with bits to spare for the zooms to come.
  RenderView at = referenceView(view);
  at.referenceXDecimal.clear(), at.referenceYDecimal.clear(), at.referencePrecision = 0;
  constexpr int32_t LeastReferenceLimit = 4096;
  at.limit = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{view.limit} * 4, std::max(view.limit, LeastReferenceLimit), MaxRenderLimit));
  const long bits = named ? referenceBitsOf(view) : referenceBits(view) + HeadroomBits;
  fresh->view = at;
  {
    const std::lock_guard<std::mutex> held(lock);
    if (stale(gen)) return false;
    computing = at, computingBits = bits, computingReference = true;
    cancelReference = false;
  }
  ReferenceWatch watch;
  watch.cancel = &cancelReference;
  const bool ok = computeReference(at, bits, true, fresh->orbit, watch);
  {
    const std::lock_guard<std::mutex> held(lock);
    computingReference = false;
  }
  if (!ok) return false;
  reference = std::move(fresh);
  return true;
}

RenderView ExploreEngine::State::drawnFrom(const RenderView& view) const {
  RenderView v = view;
  v.referenceXDecimal = decimalOf(reference->view, ViewValue::CentreX);
  v.referenceYDecimal = decimalOf(reference->view, ViewValue::CentreY);
  v.referencePrecision = static_cast<int32_t>(reference->orbit.bits);
  // The view's own centre at the bits it needs is what a view without a reference names.
  if (v.referenceXDecimal == decimalOf(view, ViewValue::CentreX) &&
      v.referenceYDecimal == decimalOf(view, ViewValue::CentreY) && reference->orbit.bits == referenceBits(view))
    v.referenceXDecimal.clear(), v.referenceYDecimal.clear(), v.referencePrecision = 0;
  return v;
}

bool ExploreEngine::State::paintBlocks(const RenderView& view, int32_t size, Found& out, uint64_t gen,
                                       const KernelWants& wants, const ColourOptions& options,
                                       std::atomic<int64_t>* kernelNs) {
  RenderView coarse = view;
  coarse.width = (view.width + size - 1) / size;
  coarse.height = (view.height + size - 1) / size;
  std::unique_ptr<Kernel> kernel;
  if (drawsDeep(view)) {
    coarse.referenceXDecimal = decimalOf(reference->view, ViewValue::CentreX);
    coarse.referenceYDecimal = decimalOf(reference->view, ViewValue::CentreY);
    coarse.referencePrecision = static_cast<int32_t>(reference->orbit.bits);
    DeepOptions deep;
    deep.wants = wants;
    deep.shared = reference.get();
    kernel = makeDeepKernel(coarse, deep);
  } else {
    kernel = makeDoubleKernel(coarse, wants);
  }
  if (!kernel) return false;
  out.resize(coarse.width, coarse.height, wants);
  const std::unique_ptr<Colouring> colouring = colouringOf(options, view.limit);
  const ScreenPainter painter(colouring->format());
  // Each of the picture's rows (and columns) takes the nearest block's point: the coarse
  // picture spans the same place with a step `ratio` times as long.
  const double ratio = static_cast<double>(std::min(view.width, view.height)) /
                       static_cast<double>(std::min(coarse.width, coarse.height));
  auto nearest = [ratio](int32_t i, int32_t full, int32_t part) {
    const double at = (i - full / 2.0) / ratio + part / 2.0;
    return std::clamp(static_cast<int32_t>(std::floor(at + 0.5)), 0, part - 1);
  };
  const ScreenSize screenSize = screenOf(view);
  const auto w = static_cast<size_t>(screenSize.width);
  std::vector<int32_t> columnOf(w);
  for (size_t k = 0; k < w; ++k) columnOf[k] = nearest(static_cast<int32_t>(k), view.width, coarse.width);
  // The screen's rows each coarse row paints, [firstRow[r], firstRow[r + 1]): the nearest
  // row only grows down the screen.
  std::vector<int32_t> firstRow(static_cast<size_t>(coarse.height) + 1, view.height);
  for (int32_t y = view.height - 1; y >= 0; --y) firstRow[static_cast<size_t>(nearest(y, view.height, coarse.height))] = y;
  for (int32_t r = coarse.height - 1; r >= 0; --r)
    firstRow[static_cast<size_t>(r)] = std::min(firstRow[static_cast<size_t>(r)], firstRow[static_cast<size_t>(r) + 1]);
  painted.resize(w * static_cast<size_t>(screenSize.height));
  // A task finds a few coarse rows and paints the screen's rows they stand for at once: one
  // round of the pool a pass, a screen's worth of painting spread with it.
  const auto cw = static_cast<size_t>(coarse.width);
  const int32_t rowsPerTask = std::clamp<int32_t>(
      static_cast<int32_t>(TaskPixels / (cw * static_cast<size_t>(size))), 1, coarse.height);
  const int32_t tasks = (coarse.height + rowsPerTask - 1) / rowsPerTask;
  const size_t bpp = bytesPerPixel(colouring->format());
  if (!onPool(tasks, gen, [&](int32_t t) {
        const int32_t first = t * rowsPerTask, rows = std::min(rowsPerTask, coarse.height - first);
        const KernelRows found = out.rowsFrom(first);
        const auto started = Clock::now();
        kernel->countRows(first, rows, found);
        if (kernelNs != nullptr)
          kernelNs->fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - started).count(),
                              std::memory_order_relaxed);
        const size_t n = static_cast<size_t>(rows) * cw;
        std::vector<uint8_t> bytes(n * bpp);
        colouring->colour(found, n, bytes.data());
        std::vector<uint32_t> argb(n);
        for (size_t i = 0; i < n; ++i) argb[i] = painter.pixel(bytes.data(), i);
        for (int32_t r = 0; r < rows; ++r) {
          const uint32_t* from = argb.data() + static_cast<size_t>(r) * cw;
          const auto at = static_cast<size_t>(first + r);
          for (int32_t y = firstRow[at]; y < firstRow[at + 1]; ++y) {
            uint32_t* line = painted.data() + static_cast<size_t>(y) * w;
            if (y > firstRow[at]) {
              std::copy(line - w, line, line);  // the row above again
            } else {
              for (size_t x = 0; x < w; ++x) line[x] = from[columnOf[x]];
            }
          }
        }
      }))
    return false;
  const std::lock_guard<std::mutex> held(lock);
  if (gen != generation) return false;
  screen.swap(painted);
  this->screenSize = screenSize;
  shown = view;
  ++screenVersion;
  return true;
}

void ExploreEngine::State::paintRows(const uint8_t* bytes, PixelFormat format, int32_t firstRow, int32_t rows,
                                     uint64_t gen) {
  const ScreenPainter painter(format);
  const size_t width = static_cast<size_t>(drawing.width);
  const size_t n = static_cast<size_t>(rows) * width;
  std::vector<uint32_t> line(n);
  for (size_t i = 0; i < n; ++i) line[i] = painter.pixel(bytes, i);
  const std::lock_guard<std::mutex> held(lock);
  if (gen != generation || screen.size() != width * static_cast<size_t>(drawing.height)) return;
  std::copy(line.begin(), line.end(), screen.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(firstRow) * width));
  ++screenVersion;
}

bool ExploreEngine::State::computeExact(const RenderView& view, uint64_t gen, const KernelWants& wants,
                                        const ColourOptions& options) {
  // The renderer's kernel of the view, as kelp-orbit-render makes it (draw.h's kernelFor).
  DeepOptions deep;
  deep.wants = wants;
  if (drawsDeep(view)) deep.shared = reference.get();
  const std::unique_ptr<Kernel> kernel = makeKernel(view, deep);
  if (!kernel) return false;
  {
    const std::lock_guard<std::mutex> held(lock);
    if (gen == generation) status.kernel = kernel->describe(), status.pass = EnginePass::Exact;
  }
  exact.resize(view.width, view.height, wants);
  const std::unique_ptr<Colouring> colouring = colouringOf(options, view.limit);
  const size_t bpp = bytesPerPixel(colouring->format());
  const size_t width = static_cast<size_t>(view.width);
  restBytes.resize(width * static_cast<size_t>(view.height) * bpp);
  const int32_t rowsPerTask =
      std::clamp<int32_t>(static_cast<int32_t>(TaskPixels / width), 1, view.height);
  const int32_t tasks = (view.height + rowsPerTask - 1) / rowsPerTask;
  std::atomic<int32_t> rowsDone{0};
  const bool done = onPool(
      tasks, gen,
      [&](int32_t t) {
        const int32_t first = t * rowsPerTask;
        const int32_t rows = std::min(rowsPerTask, view.height - first);
        const KernelRows out = exact.rowsFrom(first);
        kernel->countRows(first, rows, out);
        uint8_t* bytes = restBytes.data() + static_cast<size_t>(first) * width * bpp;
        colouring->colour(out, static_cast<size_t>(rows) * width, bytes);
        paintRows(bytes, colouring->format(), first, rows, gen);
        rowsDone.fetch_add(rows, std::memory_order_relaxed);
      },
      [&] {
        const std::lock_guard<std::mutex> held(lock);
        if (gen == generation) status.rowsDone = rowsDone.load(std::memory_order_relaxed);
      });
  return done;
}

void ExploreEngine::State::colourRest(uint64_t gen, ColourOptions options, uint64_t colourGen,
                                      const ColourOptions* coloured) {
  const RenderView& view = drawing;
  KernelWants found;
  found.smooth = !exact.smooth.empty(), found.distance = !exact.distance.empty();
  const bool usable = covers(found, wantsFor(options));
  PixelFormat format = PixelFormat::Indexed8;
  if (usable) {
    if (options.autoScale && options.kind != ColouringKind::Bands) {
      // The renderer's fit (picture.cpp): the rows sampleRows takes, the middle of each share.
      constexpr size_t FittedPixels = size_t{1} << 16;
      const size_t w = static_cast<size_t>(view.width);
      const auto rows =
          static_cast<int32_t>(std::clamp<size_t>((FittedPixels + w - 1) / w, 1, static_cast<size_t>(view.height)));
      std::vector<uint32_t> counts;
      std::vector<float> smooth;
      counts.reserve(w * static_cast<size_t>(rows));
      smooth.reserve(counts.capacity());
      for (int32_t i = 0; i < rows; ++i) {
        const auto row = static_cast<size_t>((2 * static_cast<int64_t>(i) + 1) * view.height / (2 * rows));
        counts.insert(counts.end(), exact.counts.begin() + static_cast<std::ptrdiff_t>(row * w),
                      exact.counts.begin() + static_cast<std::ptrdiff_t>((row + 1) * w));
        smooth.insert(smooth.end(), exact.smooth.begin() + static_cast<std::ptrdiff_t>(row * w),
                      exact.smooth.begin() + static_cast<std::ptrdiff_t>((row + 1) * w));
      }
      fitPaletteScale(counts.data(), smooth.data(), counts.size(), view.limit, options);
    }
    const std::unique_ptr<Colouring> colouring = colouringOf(options, view.limit);
    format = colouring->format();
    // The exact pass coloured its rows as it found them: in the colours that stand, its bytes
    // are the picture at rest as they are.
    const bool asColoured = coloured != nullptr && coloured->scale == options.scale &&
                            coloured->logarithmic == options.logarithmic && coloured->offset == options.offset;
    if (!asColoured) {
      const size_t bpp = bytesPerPixel(format);
      const size_t width = static_cast<size_t>(view.width);
      restBytes.resize(width * static_cast<size_t>(view.height) * bpp);
      const int32_t rowsPerTask = std::clamp<int32_t>(static_cast<int32_t>(TaskPixels / width), 1, view.height);
      const int32_t tasks = (view.height + rowsPerTask - 1) / rowsPerTask;
      if (!onPool(tasks, gen, [&](int32_t t) {
            const int32_t first = t * rowsPerTask;
            const int32_t rows = std::min(rowsPerTask, view.height - first);
            uint8_t* out = restBytes.data() + static_cast<size_t>(first) * width * bpp;
            colouring->colour(exact.rowsFrom(first), static_cast<size_t>(rows) * width, out);
            paintRows(out, format, first, rows, gen);
          }))
        return;
    }
  }
  const std::lock_guard<std::mutex> held(lock);
  if (gen != generation) return;
  if (usable) {
    rest.view = view;
    rest.colours = options;
    rest.format = format;
    // The bytes change hands; the old picture's room is the next one's.
    rest.pixels.swap(restBytes);
    drawnColours = options;
  }
  restColours = colourGen;
  if (restGeneration != gen) {
    restGeneration = gen;
    status.exactMs = std::chrono::duration<double, std::milli>(Clock::now() - inputAt).count();
    ++status.restCount;
  }
  status.pass = EnginePass::Rest;
  rested.notify_all();
}

void ExploreEngine::State::run(RenderView view, uint64_t gen, const ColourOptions& given, uint64_t colourGen) {
  // The view at rest computed again for what new colours need: its limit and reference
  // stand, and its rows are drawn over the picture as it was, without coarse passes first.
  const bool again = exactDone && view == exactOf;
  exactDone = false;
  ColourOptions options = given;
  // Until the picture's own values fit a scale, the last fitted one stands.
  if (options.autoScale && drawnColours.kind == options.kind) {
    options.scale = drawnColours.scale, options.logarithmic = drawnColours.logarithmic;
    if (!options.offsetGiven) options.offset = drawnColours.offset;
  }
  const KernelWants wants = wantsFor(options);
  bool automatic = false;
  int32_t most = 0;
  {
    const std::lock_guard<std::mutex> held(lock);
    automatic = autoLimit, most = ceiling;
    drawingWants = wants;
  }
  if (again) {
    if (drawsDeep(drawing) && !ensureReference(drawing, gen)) return;
  } else {
    bool first = true;
    for (;;) {
      const bool deep = drawsDeep(view);
      if (deep && !ensureReference(view, gen)) return;
      drawing = deep ? drawnFrom(view) : view;
      {
        const std::lock_guard<std::mutex> held(lock);
        if (gen != generation) return;
        status.view = drawing;
        status.deep = deep;
        status.referenceBits = deep ? reference->orbit.bits : 0;
      }
      const bool settled = !automatic || view.limit >= most;
      if (first) {
        std::atomic<int64_t> kernelNs{0};
        if (!paintBlocks(drawing, FirstBlock, blocks[0], gen, wants, options, &kernelNs)) return;
        setPass(gen, EnginePass::Blocks16);
        first = false;
        // A picture whose every pixel comes within a couple of frames (from the kernel's time
        // for one point in 256) is not shown in 4x4 blocks on the way, where nothing of them
        // decides its limit: they would cost a sixteenth more to be seen for a frame.
        constexpr double QuickExactNs = 30e6;
        const double blocksPerPixel = static_cast<double>(FirstBlock) * FirstBlock;
        if (settled && static_cast<double>(kernelNs.load()) * blocksPerPixel / pool.size() < QuickExactNs) break;
      }
      if (!paintBlocks(drawing, SecondBlock, blocks[1], gen, wants, options)) return;
      setPass(gen, EnginePass::Blocks4);
      if (settled) break;
      // Boundary pixels still escaping late: the limit doubles until few are left there.
      // A place where hardly anything has escaped yet has shown no boundary at all (deep
      // views need thousands of iterations before their first pixel leaves), up to a point:
      // past it the place is taken to be inside the set.
      const auto limit = static_cast<uint32_t>(view.limit);
      size_t late = 0, escaped = 0;
      for (const uint32_t c : blocks[1].counts) late += c >= limit / 2 && c < limit, escaped += c < limit;
      constexpr size_t LateShare = 200;  // one pixel in this many
      constexpr size_t EscapedShare = 100;
      constexpr int32_t MostUnescapedLimit = 1 << 16;
      const size_t n = blocks[1].counts.size();
      const bool unescaped = escaped * EscapedShare < n && view.limit < MostUnescapedLimit;
      if (late * LateShare <= n && !unescaped) break;
      view.limit = static_cast<int32_t>(std::min<int64_t>(int64_t{view.limit} * 2, most));
    }
  }
  if (!computeExact(drawing, gen, wants, options)) return;
  exactDone = true;
  exactOf = again ? exactOf : view;
  colourRest(gen, given, colourGen, &options);
}

void screenPixelsOf(const RestPicture& picture, std::vector<uint32_t>& argb) {
  const ScreenPainter painter(picture.format);
  const size_t n = static_cast<size_t>(picture.view.width) * static_cast<size_t>(picture.view.height);
  argb.resize(n);
  for (size_t i = 0; i < n; ++i) argb[i] = painter.pixel(picture.pixels.data(), i);
}
