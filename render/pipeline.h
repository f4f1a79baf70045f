// The pipeline: the rows of a kernel it is given on every thread of a pool, coloured, and
// streamed in bands through a frame sink, the file growing while rows are computed and
// memory bounded by a ring of bands whatever the size. Which kernel draws a view is
// render/draw.h's choice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/colouring.h"
#include "render/kernel.h"
#include "render/pool.h"
#include "render/sink.h"

struct SharedReference;

// What a picture's counts came to, for the words its summary may need ("raise --limit").
struct CountSummary {
  int32_t limit = 0;     // the caller's: the limit the picture is drawn at
  uint64_t samples = 0;  // every sample of every pixel
  uint64_t atLimit = 0;  // of them, those that reached the limit
  uint32_t lowest = UINT32_MAX, highest = 0;  // the counts of those that escaped
};

// Whoever watches a picture being made.
struct RenderProgress {
  // Called on the thread that asked for the picture, ten times a second and once at the end.
  std::function<void(int32_t rowsDone)> tick;
  // While a deep picture's reference orbit is computed, before any row, now and then.
  std::function<void(int64_t done, int64_t total)> referenceTick;
  // Once, before any row: how the pixels are computed (the kernel's description).
  std::function<void(const std::string& kernel)> drawnBy;
  // A deep picture's reference orbit computed beforehand, copied where it serves the view
  // (render/reference.h): a movie's frames share one.
  const SharedReference* reference = nullptr;
  // Once, before any row: the colours the picture is drawn in, a fitted scale resolved.
  std::function<void(const ColourOptions& used)> colouredBy;
  // Filled in by the picture's rows when given (its limit set beforehand).
  CountSummary* counted = nullptr;
};

// Computes the frame's pixels with the kernel and the colouring on every thread of the pool,
// rows handed out as they are asked for, and streams them through the sink (begun, every
// band, ended). Returns false when the sink failed; throws std::bad_alloc, once every thread
// has stopped, when memory could not be had.
bool renderFrame(const Kernel& kernel, const Colouring& colouring, const FrameInfo& frame, FrameSink& sink,
                 ThreadPool& pool, const RenderProgress* progress = nullptr);

// Of `threads`, those a picture of the view can keep busy: about one for each task of its
// rows, at least one. A thread more than that only costs its start (for a small picture on
// many cores, more than the picture itself).
int threadsWorthStarting(const RenderView& view, int threads);
// The frame of a view in the program's colours: its size and the program's palette.
FrameInfo bandsFrameOf(const RenderView& view);

// What a kernel finds for a few whole rows spread evenly down a picture of that height (at
// least `pixels` pixels' worth where it has them), in the rows' order: the picture's own
// values, for what must be chosen before any row is coloured, the same at any thread count.
struct SampledRows {
  std::vector<uint32_t> counts;
  std::vector<float> smooth;  // when the kernel finds it
};
SampledRows sampleRows(const Kernel& kernel, int32_t width, int32_t height, ThreadPool& pool, size_t pixels);
