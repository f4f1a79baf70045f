// Drawing a view: the kernel that computes it (the double or the deep path, render/deep.h's
// choice), through the pipeline that is given it, and the limit a view needs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "render/pipeline.h"

// The kernel that draws the view, its reference orbit's progress and its description
// reported to progress when given. It finds the wants beyond the counts on either path.
std::unique_ptr<Kernel> kernelFor(const RenderView& view, const RenderProgress* progress,
                                  const KernelWants& wants = {});

// The view in the program's colours through the sink, on a pool of `threads`.
bool renderPicture(const RenderView& view, int threads, FrameSink& sink,
                   const RenderProgress* progress = nullptr);

// The limit at which the view's boundary stops changing: from the view's own, doubled while
// more than 1 pixel in 1000 of a small picture of the same place escapes between the limit
// and twice it (or fewer than 1 in 100 has escaped at all), never past the ceiling (nor below the view's limit). The limits it tried are
// reported to `tried` when given.
int32_t autoLimit(const RenderView& view, int32_t ceiling, ThreadPool& pool,
                  const std::function<void(int32_t limit)>& tried = {});
