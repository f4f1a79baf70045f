// The picture on many threads: rows handed out one task at a time from a counter, since
// inside rows cost a hundred times what outside rows cost; finished bands encoded (once the
// band above is finished too) by the thread that finished them and written in order, so the
// file grows while rows are computed.
#include "render/pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "gfx/screen.h"

namespace {

// A band is the unit of encoding and of memory: about this many pixels, whole rows. Small
// enough that an encoder's working room stays below the blocks the C library maps and
// unmaps afresh for each thread (which cost every core a page fault and a TLB flush), large
// enough that its deflate stream loses nothing worth having by starting over.
constexpr size_t BandPixels = size_t{1} << 16;
// A task is the unit of computing: about this many pixels, whole rows within a band, enough
// that a thread's lanes seldom stand idle at its end.
constexpr size_t TaskPixels = 4096;
// The most all threads' working room together may take: a task is whole rows, and a row of
// 65535 pixels of 16x16 samples is some 200 MB of counts, smooth counts and distances, so
// past this fewer threads work, whatever the pool holds.
constexpr size_t WorkingBudget = size_t{512} << 20;

struct Band {
  std::atomic<int32_t> rowsLeft{0};
  std::vector<uint8_t> encoded;
  bool coloured = false;      // under the pipeline's lock: every row computed and coloured
  bool encoding = false;      // under the pipeline's lock: a thread has taken it to encode
  bool encodedReady = false;  // under the pipeline's lock
};

struct Pipeline {
  const Kernel* kernel = nullptr;
  const Colouring* colouring = nullptr;
  FrameSink* sink = nullptr;
  CountSummary* counted = nullptr;  // under lock, each thread's added once it is done
  int32_t width = 0;
  int32_t height = 0;
  size_t pixelBytes = 1;
  int32_t bandRows = 1;
  int32_t bands = 0;
  int32_t taskRows = 1;
  int32_t tasksPerBand = 1;
  int32_t tasks = 0;
  int32_t slots = 1;  // bands held in memory at once
  // Every byte is computed before it is read, so the ring is not cleared first: its pages
  // come in as the threads first write them, on all cores at once.
  std::unique_ptr<uint8_t[]> ring;
  // Each band's last row, kept for the band below's encoder after the band's slot is taken
  // again: one place more than the slots, since band b's is overwritten only once band
  // b + slots + 1 is computed, which waits for band b + 1 to be written.
  std::unique_ptr<uint8_t[]> lastRows;
  std::unique_ptr<Band[]> band;
  std::atomic<int32_t> nextTask{0};
  std::atomic<int32_t> rowsDone{0};
  std::mutex lock;
  std::condition_variable slotFreed;
  int32_t bandsWritten = 0;  // under lock
  bool failed = false;       // under lock
  bool writing = false;      // under lock: one thread writes at a time
  bool outOfMemory = false;  // under lock: why it failed, when it did for want of memory
};

int32_t rowsOfBand(const Pipeline& p, int32_t b) { return std::min(p.bandRows, p.height - b * p.bandRows); }

uint8_t* slotOf(Pipeline& p, int32_t b) {
  return p.ring.get() + static_cast<size_t>(b % p.slots) * p.bandRows * p.width * p.pixelBytes;
}

uint8_t* lastRowOf(Pipeline& p, int32_t b) {
  return p.lastRows.get() + static_cast<size_t>(b % (p.slots + 1)) * p.width * p.pixelBytes;
}

void countInto(CountSummary& summary, const uint32_t* counts, size_t n) {
  const auto limit = static_cast<uint32_t>(summary.limit);
  summary.samples += n;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = counts[i];
    if (c >= limit) {
      ++summary.atLimit;
    } else {
      summary.lowest = std::min(summary.lowest, c);
      summary.highest = std::max(summary.highest, c);
    }
  }
}

// Writes every band that is ready and next in line. The writer holds no lock while it
// writes, so the others go on computing and encoding.
void writeReadyBands(Pipeline& p, std::unique_lock<std::mutex>& held) {
  if (p.writing) return;
  p.writing = true;
  while (!p.failed && p.bandsWritten < p.bands && p.band[p.bandsWritten].encodedReady) {
    const int32_t b = p.bandsWritten;
    std::vector<uint8_t> encoded = std::move(p.band[b].encoded);
    held.unlock();
    const bool ok = p.sink->write(encoded, b * p.bandRows, rowsOfBand(p, b));
    encoded = {};
    held.lock();
    if (!ok) p.failed = true;
    ++p.bandsWritten;
    p.slotFreed.notify_all();
  }
  p.writing = false;
}

// A thread's working room lives as long as its share of the picture: nothing is kept in
// thread-local storage, whose first use on a thread can fail for want of memory in a way
// that aborts the process instead of throwing.
void work(Pipeline& p) {
  const size_t width = static_cast<size_t>(p.width);
  const KernelWants wants = p.kernel->wants();
  const size_t results = static_cast<size_t>(p.taskRows) * width * wants.samples * wants.samples;
  std::vector<uint32_t> counts(results);
  std::vector<float> smooth(wants.smooth ? results : 0), distance(wants.distance ? results : 0);
  SinkScratch scratch;
  CountSummary mine;
  if (p.counted != nullptr) mine.limit = p.counted->limit;
  const size_t perPixel = static_cast<size_t>(wants.samples) * static_cast<size_t>(wants.samples);
  for (;;) {
    const int32_t t = p.nextTask.fetch_add(1);
    if (t >= p.tasks) {
      if (p.counted != nullptr) {
        const std::lock_guard<std::mutex> held(p.lock);
        CountSummary& all = *p.counted;
        all.samples += mine.samples, all.atLimit += mine.atLimit;
        all.lowest = std::min(all.lowest, mine.lowest), all.highest = std::max(all.highest, mine.highest);
      }
      return;
    }
    const int32_t b = t / p.tasksPerBand;
    const int32_t first = b * p.bandRows + (t % p.tasksPerBand) * p.taskRows;
    const int32_t rows = std::min(p.taskRows, b * p.bandRows + rowsOfBand(p, b) - first);
    {
      std::unique_lock<std::mutex> held(p.lock);
      p.slotFreed.wait(held, [&] { return p.failed || b < p.bandsWritten + p.slots; });
      if (p.failed) return;
    }
    uint8_t* slot = slotOf(p, b);
    KernelRows found;
    found.counts = counts.data();
    if (wants.smooth) found.smooth = smooth.data();
    if (wants.distance) found.distance = distance.data();
    p.kernel->countRows(first, rows, found);
    if (p.counted != nullptr) countInto(mine, found.counts, static_cast<size_t>(rows) * width * perPixel);
    p.colouring->colour(found, static_cast<size_t>(rows) * width,
                        slot + static_cast<size_t>(first - b * p.bandRows) * width * p.pixelBytes);
    p.rowsDone.fetch_add(rows, std::memory_order_relaxed);
    if (p.band[b].rowsLeft.fetch_sub(rows, std::memory_order_acq_rel) != rows) continue;
    // This thread finished the band. A band is encoded once it and the band above are
    // coloured (its first row is coded from the row above): this one, if the band above is,
    // and the band below, if it waited for this one. Then whatever is next in line is written.
    const size_t rowBytes = width * p.pixelBytes;
    std::memcpy(lastRowOf(p, b), slot + static_cast<size_t>(rowsOfBand(p, b) - 1) * rowBytes, rowBytes);
    std::unique_lock<std::mutex> held(p.lock);
    p.band[b].coloured = true;
    for (int32_t e = b; e <= b + 1 && e < p.bands; ++e) {
      Band& band = p.band[e];
      if (!band.coloured || band.encoding || (e > 0 && !p.band[e - 1].coloured)) continue;
      band.encoding = true;
      held.unlock();
      std::vector<uint8_t> encoded;
      p.sink->encodeBelow(e > 0 ? lastRowOf(p, e - 1) : nullptr, slotOf(p, e), e * p.bandRows, rowsOfBand(p, e),
                          scratch, encoded);
      held.lock();
      band.encoded = std::move(encoded);
      band.encodedReady = true;
    }
    writeReadyBands(p, held);
  }
}

// A thread's whole share of the picture. Memory that cannot be had fails the picture, as a
// failed write does, rather than ending the process with the temporary file left behind.
void workOrFail(Pipeline& p) {
  try {
    work(p);
  } catch (const std::bad_alloc&) {
    const std::lock_guard<std::mutex> held(p.lock);
    p.failed = true;
    p.outOfMemory = true;
    p.slotFreed.notify_all();
  }
}

}  // namespace

bool renderFrame(const Kernel& kernel, const Colouring& colouring, const FrameInfo& frame, FrameSink& sink,
                 ThreadPool& pool, const RenderProgress* progress) {
  Pipeline p;
  p.kernel = &kernel;
  p.colouring = &colouring;
  p.sink = &sink;
  if (progress != nullptr) p.counted = progress->counted;
  p.width = frame.width;
  p.height = frame.height;
  p.pixelBytes = bytesPerPixel(colouring.format());
  const size_t width = static_cast<size_t>(frame.width);
  p.bandRows =
      static_cast<int32_t>(std::clamp<size_t>(BandPixels / width, 1, static_cast<size_t>(frame.height)));
  p.taskRows =
      static_cast<int32_t>(std::clamp<size_t>(TaskPixels / width, 1, static_cast<size_t>(p.bandRows)));
  p.tasksPerBand = (p.bandRows + p.taskRows - 1) / p.taskRows;
  p.bands = (frame.height + p.bandRows - 1) / p.bandRows;
  const int32_t lastBandRows = frame.height - (p.bands - 1) * p.bandRows;
  p.tasks = (p.bands - 1) * p.tasksPerBand + (lastBandRows + p.taskRows - 1) / p.taskRows;
  const KernelWants wants = kernel.wants();
  const size_t taskBytes = static_cast<size_t>(p.taskRows) * width * static_cast<size_t>(wants.samples) *
                           static_cast<size_t>(wants.samples) *
                           (sizeof(uint32_t) + (wants.smooth ? sizeof(float) : 0) + (wants.distance ? sizeof(float) : 0));
  const int threads = static_cast<int>(
      std::clamp<size_t>(WorkingBudget / std::max<size_t>(taskBytes, 1), 1, static_cast<size_t>(pool.size())));
  // Enough bands in memory that no thread waits for the writer while another band is
  // still being computed, and never more than the picture has.
  p.slots = std::min(p.bands, 2 * threads + 2);
  p.ring.reset(new uint8_t[static_cast<size_t>(p.slots) * p.bandRows * width * p.pixelBytes]);
  p.lastRows.reset(new uint8_t[static_cast<size_t>(p.slots + 1) * width * p.pixelBytes]);
  p.band = std::make_unique<Band[]>(static_cast<size_t>(std::max(p.bands, 1)));
  for (int32_t b = 0; b < p.bands; ++b) p.band[b].rowsLeft = rowsOfBand(p, b);
  if (!sink.begin(frame)) return false;

  std::function<void()> tick;
  if (progress != nullptr && progress->tick)
    tick = [&] { progress->tick(p.rowsDone.load(std::memory_order_relaxed)); };
  pool.run(
      [&](int worker) {
        if (worker < threads) workOrFail(p);
      },
      tick);
  if (p.outOfMemory) throw std::bad_alloc();
  return !p.failed && sink.end();
}

int threadsWorthStarting(const RenderView& view, int threads) {
  const size_t pixels = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
  const size_t tasks = (pixels + TaskPixels - 1) / TaskPixels;
  return static_cast<int>(std::clamp<size_t>(tasks, 1, static_cast<size_t>(std::max(threads, 1))));
}

FrameInfo bandsFrameOf(const RenderView& view) {
  FrameInfo frame;
  frame.width = view.width;
  frame.height = view.height;
  frame.palette = DefaultPalette;
  return frame;
}

SampledRows sampleRows(const Kernel& kernel, int32_t width, int32_t height, ThreadPool& pool, size_t pixels) {
  const KernelWants wants = kernel.wants();
  const size_t w = static_cast<size_t>(width);
  const size_t perRow = w * static_cast<size_t>(wants.samples) * static_cast<size_t>(wants.samples);
  const auto rows = static_cast<int32_t>(std::clamp<size_t>((pixels + w - 1) / w, 1, static_cast<size_t>(height)));
  SampledRows sampled;
  sampled.counts.resize(perRow * static_cast<size_t>(rows));
  if (wants.smooth) sampled.smooth.resize(sampled.counts.size());
  // Scratch for what the kernel finds beyond what is kept.
  std::atomic<int32_t> next{0};
  std::atomic<bool> outOfMemory{false};
  pool.run([&](int) {
    try {
      // Taken by a thread that draws a row only: a row of many samples is some 67 MB of it.
      std::vector<float> distance;
      for (int32_t i = next.fetch_add(1); i < rows; i = next.fetch_add(1)) {
        if (wants.distance) distance.resize(perRow);
        // Row i of `rows` at the middle of its share of the height.
        const auto row = static_cast<int32_t>((2 * static_cast<int64_t>(i) + 1) * height / (2 * rows));
        KernelRows found;
        found.counts = sampled.counts.data() + perRow * static_cast<size_t>(i);
        if (wants.smooth) found.smooth = sampled.smooth.data() + perRow * static_cast<size_t>(i);
        if (wants.distance) found.distance = distance.data();
        kernel.countRows(row, 1, found);
      }
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      next = rows;
    }
  });
  if (outOfMemory) throw std::bad_alloc();
  return sampled;
}
