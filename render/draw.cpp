// The kernel of a view, and what is drawn with it.
#include "render/draw.h"

#include <algorithm>

#include "render/deep.h"

std::unique_ptr<Kernel> kernelFor(const RenderView& view, const RenderProgress* progress,
                                  const KernelWants& wants) {
  DeepOptions options;
  if (progress != nullptr) options.watch.tick = progress->referenceTick, options.shared = progress->reference;
  options.wants = wants;
  std::unique_ptr<Kernel> kernel = makeKernel(view, options);
  if (progress != nullptr && progress->drawnBy) progress->drawnBy(kernel->describe());
  return kernel;
}

bool renderPicture(const RenderView& view, int threads, FrameSink& sink, const RenderProgress* progress) {
  const std::unique_ptr<Kernel> kernel = kernelFor(view, progress);
  const BandsColouring colouring(view.limit);
  ThreadPool pool(std::max(threads, 1));
  return renderFrame(*kernel, colouring, bandsFrameOf(view), sink, pool, progress);
}

int32_t autoLimit(const RenderView& view, int32_t ceiling, ThreadPool& pool,
                  const std::function<void(int32_t limit)>& tried) {
  // A small picture of the same place: the shorter side spans what the picture's spans.
  constexpr int32_t PreviewSide = 256;
  RenderView preview = view;
  const int32_t longer = std::max(view.width, view.height);
  if (longer > PreviewSide) {
    preview.width = std::max<int32_t>(1, static_cast<int32_t>(int64_t{view.width} * PreviewSide / longer));
    preview.height = std::max<int32_t>(1, static_cast<int32_t>(int64_t{view.height} * PreviewSide / longer));
  }
  const size_t pixels = static_cast<size_t>(preview.width) * static_cast<size_t>(preview.height);
  int32_t limit = std::min(view.limit, ceiling);
  limit = std::max(limit, 1);
  while (limit < ceiling) {
    const int32_t doubled = static_cast<int32_t>(std::min<int64_t>(int64_t{limit} * 2, ceiling));
    preview.limit = doubled;
    if (tried) tried(doubled);
    const std::unique_ptr<Kernel> kernel = makeKernel(preview, DeepOptions{});
    const SampledRows rows = sampleRows(*kernel, preview.width, preview.height, pool, pixels);
    size_t late = 0, escaped = 0;  // escaped between the limit and twice it; escaped at all
    for (const uint32_t c : rows.counts) {
      late += c >= static_cast<uint32_t>(limit) && c < static_cast<uint32_t>(doubled);
      escaped += c < static_cast<uint32_t>(doubled);
    }
    // A place where nearly nothing has escaped yet has shown no boundary at all: deep views
    // need thousands of iterations before their first pixel leaves.
    if (late * 1000 < pixels && escaped * 100 >= pixels) break;
    limit = doubled;
  }
  return std::max(limit, view.limit);
}
