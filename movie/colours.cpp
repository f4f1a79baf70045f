// Palette scales fitted along a movie's path.
#include "movie/colours.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/deep.h"
#include "render/pipeline.h"

namespace {

// Frames fitted: enough that the scale follows the zoom, few enough to cost a moment.
constexpr int32_t FittedFrames = 24;
constexpr int32_t FramesAFit = 6;
constexpr int32_t PreviewSide = 160;

struct Range {
  double low = 0.0, high = 0.0;
  bool ok = false;
};

Range fitAt(const RenderView& frame, const ColourOptions& colours, ThreadPool& pool) {
  RenderView preview = frame;
  preview.referenceXDecimal.clear(), preview.referenceYDecimal.clear(), preview.referencePrecision = 0;
  const int32_t longer = std::max(frame.width, frame.height);
  if (longer > PreviewSide) {
    preview.width = std::max<int32_t>(1, static_cast<int32_t>(int64_t{frame.width} * PreviewSide / longer));
    preview.height = std::max<int32_t>(1, static_cast<int32_t>(int64_t{frame.height} * PreviewSide / longer));
  }
  DeepOptions options;
  options.wants = wantsOf(colours);
  options.wants.distance = false;
  options.wants.samples = 1;
  const std::unique_ptr<Kernel> kernel = makeKernel(preview, options);
  const size_t pixels = static_cast<size_t>(preview.width) * static_cast<size_t>(preview.height);
  const SampledRows rows = sampleRows(*kernel, preview.width, preview.height, pool, pixels);
  Range r;
  r.ok = fittedRange(rows.counts.data(), rows.smooth.data(), rows.counts.size(), preview.limit, r.low, r.high);
  return r;
}

}  // namespace

void fitMovieColours(MoviePlan& plan, const MovieSettings& settings, ThreadPool& pool) {
  const ColourOptions& colours = settings.colours;
  if (!colours.autoScale || colours.kind == ColouringKind::Bands || plan.frames.empty()) return;
  const auto frames = static_cast<int32_t>(plan.frames.size());
  // One fitted frame in FramesAFit, at least the two ends, at most FittedFrames.
  const int32_t fitted = std::clamp(frames / FramesAFit, std::min(frames, 2), FittedFrames);
  std::vector<int32_t> at;
  std::vector<Range> ranges;
  for (int32_t j = 0; j < fitted; ++j) {
    const int32_t f = fitted == 1 ? 0 : static_cast<int32_t>(int64_t{j} * (frames - 1) / (fitted - 1));
    at.push_back(f);
    ranges.push_back(fitAt(plan.frames[static_cast<size_t>(f)].view, colours, pool));
  }
  // A frame with nothing to spread (all inside, one flat colour) takes its nearest fitted one's.
  for (size_t j = 0; j < ranges.size(); ++j) {
    if (ranges[j].ok) continue;
    for (size_t d = 1; d < ranges.size() && !ranges[j].ok; ++d) {
      if (j >= d && ranges[j - d].ok) ranges[j] = ranges[j - d];
      else if (j + d < ranges.size() && ranges[j + d].ok) ranges[j] = ranges[j + d];
    }
  }
  if (!ranges.front().ok) return;  // nothing anywhere: the fixed default stands
  // A fit is of one small picture: smoothed with its neighbours, so that one view's few odd
  // pixels do not jolt the colours (the ends stay the ends' own).
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Range> smoothed = ranges;
    for (size_t j = 1; j + 1 < ranges.size(); ++j) {
      smoothed[j].low = (ranges[j - 1].low + 2.0 * ranges[j].low + ranges[j + 1].low) / 4.0;
      smoothed[j].high = (ranges[j - 1].high + 2.0 * ranges[j].high + ranges[j + 1].high) / 4.0;
    }
    ranges = smoothed;
  }
  // Each piece at the first frame that shows it.
  std::vector<int32_t> firstFrame(plan.pieces.size(), std::numeric_limits<int32_t>::max());
  for (int32_t f = 0; f < frames; ++f)
    for (const FrameSource& s : plan.frames[static_cast<size_t>(f)].sources)
      if (s.piece >= 0) firstFrame[static_cast<size_t>(s.piece)] = std::min(firstFrame[static_cast<size_t>(s.piece)], f);
  for (size_t i = 0; i < plan.pieces.size(); ++i) {
    const int32_t f = std::min(firstFrame[i], frames - 1);
    size_t j = 0;
    while (j + 1 < at.size() && at[j + 1] <= f) ++j;
    Range r = ranges[j];
    if (j + 1 < at.size()) {
      const double u = static_cast<double>(f - at[j]) / static_cast<double>(at[j + 1] - at[j]);
      r.low += (ranges[j + 1].low - r.low) * u;
      r.high += (ranges[j + 1].high - r.high) * u;
    }
    ColourOptions piece = colours;
    if (!spreadOver(r.low, r.high, piece)) continue;
    MoviePiece& p = plan.pieces[i];
    p.fittedColours = true, p.scale = piece.scale, p.offset = piece.offset;
  }
}

ColourOptions coloursOfPiece(const MoviePiece& piece, const ColourOptions& colours) {
  ColourOptions used = colours;
  used.autoScale = false;  // each piece's own scale is the movie's, never refitted alone
  if (piece.fittedColours) used.logarithmic = true, used.scale = piece.scale, used.offset = piece.offset;
  return used;
}
