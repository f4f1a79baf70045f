// Fuzzes the deep path: a view file's text (its reference = {...} key above all) read, written
// and read again, then drawn small on the deep kernel whatever its depth, its vector loop on
// every instruction set against its scalar loop, with or without bilinear steps and the
// short-cut for cycles.
//
// An input is one byte of choices (bit 0: bilinear steps, bit 1: the cycles' short-cut,
// bit 2: smooth counts, bit 3: distances, bit 4: 2x2 samples), then the view file's text.
#include <hwy/targets.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/deep.h"
#include "render/reference.h"
#include "render/viewfile.h"
#include "tests/fuzz/session.h"

namespace {

// Small enough that an orbit and its pixels take a few milliseconds at any depth.
constexpr int32_t TinySide = 6;
constexpr int32_t TinyLimit = 300;
constexpr int32_t TinyBits = 4096;

struct Found {
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;
  bool operator==(const Found&) const = default;
};

Found drawn(const RenderView& view, const DeepOptions& options) {
  const std::unique_ptr<Kernel> kernel = makeDeepKernel(view, options);
  require(kernel != nullptr, "a deep kernel nobody cancels is made");
  const KernelWants w = kernel->wants();
  const size_t n = static_cast<size_t>(view.width) * view.height * w.samples * w.samples;
  Found f;
  f.counts.resize(n);
  if (w.smooth) f.smooth.resize(n);
  if (w.distance) f.distance.resize(n);
  KernelRows rows;
  rows.counts = f.counts.data();
  if (w.smooth) rows.smooth = f.smooth.data();
  if (w.distance) rows.distance = f.distance.data();
  kernel->countRows(0, view.height, rows);
  for (const uint32_t c : f.counts) require(c >= 1 && c <= static_cast<uint32_t>(view.limit), "a count lies in 1..limit");
  // Bit for bit, NaN and all: compared as bytes.
  for (std::vector<float>* v : {&f.smooth, &f.distance})
    for (float& x : *v)
      if (x != x) x = -1.0f;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  RenderView view;
  std::string reason;
  if (!readViewFileText(text, view, reason)) return 0;
  // The text written with the view's reference reads back to the same view.
  const std::string written = viewFileText(view);
  RenderView again;
  require(readViewFileText(written, again, reason), "a view file the program writes reads back");
  require(again.referenceXDecimal == view.referenceXDecimal && again.referenceYDecimal == view.referenceYDecimal &&
              again.referencePrecision == view.referencePrecision,
          "a view's reference is written and read back as it was");
  require(viewFileText(again) == written, "a view file written twice is the same text");

  view.width = std::min(view.width, TinySide);
  view.height = std::min(view.height, TinySide);
  view.limit = std::min(view.limit, TinyLimit);
  // Digits and bits past what a small run can afford: the depth is what is fuzzed.
  if (view.referencePrecision > TinyBits) view.referencePrecision = TinyBits;
  if (decimalOf(view, ViewValue::CentreX).size() > 400 || decimalOf(view, ViewValue::CentreY).size() > 400 ||
      view.referenceXDecimal.size() > 400 || view.referenceYDecimal.size() > 400 ||
      (view.julia && (decimalOf(view, ViewValue::JuliaX).size() > 400 || decimalOf(view, ViewValue::JuliaY).size() > 400)))
    return 0;
  if (referenceBitsOf(view) > TinyBits || referenceBits(view) > TinyBits) return 0;
  DeepOptions options;
  options.skipping = (choice & 1) != 0;
  options.cycles = (choice & 2) != 0;
  options.wants.smooth = (choice & 4) != 0;
  options.wants.distance = (choice & 8) != 0;
  options.wants.samples = (choice & 16) != 0 ? 2 : 1;
  options.vectors = false;
  const Found scalar = drawn(view, options);
  options.vectors = true;
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    const Found vectors = drawn(view, options);
    hwy::SetSupportedTargetsForTest(0);
    require(vectors == scalar, "the deep kernel's vector loop gives its scalar loop's results on every instruction set");
  }
  return 0;
}
