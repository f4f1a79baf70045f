// The explorer's figures, each side measured in the same run: the preview after a wheel
// notch, the exact picture at rest against the renderer's compute of the same still, a zoom
// step at 1e100 with the reference kept against the still's time with its own, and a flight.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "explore/engine.h"
#include "explore/engine_view.h"
#include "render/decimal.h"
#include "render/deep.h"
#include "render/draw.h"
#include "render/pool.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

RenderView viewAt(const char* x, const char* y, const char* zoom, int32_t limit, ScreenSize s) {
  RenderView v;
  setViewValue(v, ViewValue::CentreX, x);
  setViewValue(v, ViewValue::CentreY, y);
  setViewValue(v, ViewValue::Zoom, zoom);
  v.limit = limit;
  return viewOnScreen(v, s);
}

// A sink that keeps nothing: the renderer's compute and colouring alone, no file.
class Discard final : public FrameSink {
 public:
  bool begin(const FrameInfo&) override { return true; }
  void encode(const uint8_t*, int32_t, int32_t, SinkScratch&, std::vector<uint8_t>&) const override {}
  bool write(const std::vector<uint8_t>&, int32_t, int32_t) override { return true; }
  bool end() override { return true; }
};

double rendererMs(const RenderView& view, ThreadPool& pool, bool smooth = false) {
  const auto start = Clock::now();
  KernelWants wants;
  wants.smooth = smooth;
  const std::unique_ptr<Kernel> kernel = kernelFor(view, nullptr, wants);
  const BandsColouring colouring(view.limit);
  Discard sink;
  renderFrame(*kernel, colouring, bandsFrameOf(view), sink, pool);
  return msSince(start);
}

// A sink that keeps the picture's bytes.
class Keep final : public FrameSink {
 public:
  explicit Keep(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool begin(const FrameInfo& frame) override {
    rowBytes_ = static_cast<size_t>(frame.width) * bytesPerPixel(frame.format);
    bytes_.assign(rowBytes_ * static_cast<size_t>(frame.height), 0);
    return true;
  }
  // Bands are rows of their own: each thread copies its own into place.
  void encode(const uint8_t* rows, int32_t first, int32_t count, SinkScratch&, std::vector<uint8_t>&) const override {
    std::copy(rows, rows + rowBytes_ * static_cast<size_t>(count), bytes_.begin() + static_cast<std::ptrdiff_t>(rowBytes_ * static_cast<size_t>(first)));
  }
  bool write(const std::vector<uint8_t>&, int32_t, int32_t) override { return true; }
  bool end() override { return true; }

 private:
  std::vector<uint8_t>& bytes_;
  size_t rowBytes_ = 0;
};

std::vector<uint8_t> rendererPixels(const RenderView& view, ThreadPool& pool) {
  std::vector<uint8_t> bytes;
  const std::unique_ptr<Kernel> kernel = kernelFor(view, nullptr, {});
  const BandsColouring colouring(view.limit);
  Keep sink(bytes);
  renderFrame(*kernel, colouring, bandsFrameOf(view), sink, pool);
  return bytes;
}

double restMs(ExploreEngine& engine, const RenderView& view) {
  const auto start = Clock::now();
  engine.show(view);
  engine.waitForRest(std::chrono::minutes(10));
  return msSince(start);
}

struct Named {
  const char* name;
  RenderView view;
};

}  // namespace

// bench-explore --rest X Y ZOOM LIMIT WxH: the engine's time from a view to its picture at rest
// (the median of three, each view one pixel from the last), for the page's benchmark to set
// beside its own on the same screen.
int restOnly(char** argv) {
  int32_t width = 0, height = 0;
  if (std::sscanf(argv[6], "%dx%d", &width, &height) != 2 || width < 1 || height < 1) {
    std::fprintf(stderr, "bench-explore: the size is WIDTHxHEIGHT\n");
    return 2;
  }
  ExploreEngine engine(coreCount());
  engine.setAutoLimit(false);
  const RenderView view = viewAt(argv[2], argv[3], argv[4], std::atoi(argv[5]), {width, height});
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    engine.show(viewAt("0", "0", "1", 16, {64, 64}));
    engine.waitForRest(std::chrono::minutes(1));
    times.push_back(restMs(engine, panned(view, i, 0).view));
  }
  std::sort(times.begin(), times.end());
  std::printf("rest_ms %.2f\n", times[1]);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--rest") return restOnly(argv);
  // Sections by name (preview, rest, step, flight, zoom), every one without.
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
      if (std::string(argv[i]) == name) return true;
    return false;
  };
  const ScreenSize hd{1920, 1080};
  const int threads = std::min(coreCount(), 15);
  std::printf("kelp-orbit-explore figures, 1920x1080, %d threads\n\n", threads);
  const Named views[] = {
      {"start-up view", viewAt("0", "0", "1", 256, hd)},
      {"seahorse 1e50", viewAt("-0.77568376800905379746948350393474104572824650461580039479495200",
                               "0.13646736829469012473320440961784876519777211159246769640780019", "1e50", 5000, hd)},
      {"c = i at 1e300", viewAt("0", "1", "1e300", 5000, hd)},
  };
  ExploreEngine engine(threads);
  engine.setAutoLimit(false);
  ThreadPool pool(threads);

  if (wanted("preview")) std::printf("preview after a wheel notch (input to the preview frame taken), 30 notches each:\n");
  for (const Named& n : views) {
    if (!wanted("preview")) break;
    restMs(engine, n.view);
    std::vector<double> times;
    std::vector<uint32_t> frame;
    ScreenSize size;
    RenderView v = n.view;
    for (int i = 0; i < 30; ++i) {
      v = zoomedAbout(v, 900 + (i % 5) * 20, 500 + (i % 3) * 20, i % 2 == 0 ? 2.0 : 0.5).view;
      const auto start = Clock::now();
      engine.show(v);
      engine.takeFrame(frame, size);
      times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-16s median %.2f ms, worst %.2f ms (goal 8)\n", n.name, times[times.size() / 2], times.back());
  }

  if (wanted("rest")) std::printf("\nexact at rest against the renderer's compute of the same still (best of 3, in turns):\n");
  for (const Named& n : views) {
    if (!wanted("rest")) break;
    double engineBest = 1e300, rendererBest = 1e300, smoothBest = 1e300;
    for (int i = 0; i < 3; ++i) {
      // A view the engine has not drawn: the shift of one pixel makes its work new.
      RenderView v = panned(n.view, i + 1, 0).view;
      engine.show(viewAt("0", "0", "1", 16, {64, 64}));
      engine.waitForRest(std::chrono::minutes(1));
      engineBest = std::min(engineBest, restMs(engine, v));
      RestPicture rest;
      engine.restPicture(rest);
      rendererBest = std::min(rendererBest, rendererMs(rest.view, pool));
      smoothBest = std::min(smoothBest, rendererMs(rest.view, pool, true));
    }
    // The engine finds the smooth counts too, so that any colouring is drawn without computing.
    std::printf("  %-16s engine %.0f ms, renderer %.0f ms: %.2fx (goal 1.2); renderer finding the smooth counts "
                "too %.0f ms: %.2fx\n",
                n.name, engineBest, rendererBest, engineBest / rendererBest, smoothBest, engineBest / smoothBest);
  }

  if (wanted("step")) {
    std::printf("\na zoom step at 1e100, limit 100000, the reference kept, against the still with its own:\n");
    const RenderView deep = viewAt("-0.77568376800905379746948350393474104572824650461580039479495200",
                                   "0.13646736829469012473320440961784876519777211159246769640780019", "1e100",
                                   100000, hd);
    restMs(engine, deep);
    const RenderView step = zoomedAbout(deep, 1000, 560, 2.0).view;
    const double kept = restMs(engine, step);
    RestPicture rest;
    engine.restPicture(rest);
    RenderView own = step;  // its own reference, as kelp-orbit-render draws the plain view
    const double still = rendererMs(own, pool);
    std::printf("  step %.0f ms (reference %s), still %.0f ms: %.2fx (goal 1.5)\n", kept,
                rest.view.referenceXDecimal.empty() ? "its own" : "kept", still, kept / still);
  }

  if (wanted("flight")) {
    // A person's wheel: a notch every NotchMs, each drawn as the session animates it (four
    // frames of 2^(1/4)), one frame every FrameMs of a 60 Hz screen, the pointer over c = i.
    constexpr int FramesPerNotch = 4, FrameMs = 16;
    constexpr int Notches = 333;  // 2^333 is about 1.7e100
    std::printf("\na flight of %d notches towards c = i: 60 to about 1e18, on to 1e100 (%d frames a notch, "
                "one every %d ms, the automatic limit; a rest at the zooms shown):\n",
                Notches, FramesPerNotch, FrameMs);
    RenderView v = viewAt("0", "0", "1", 256, hd);
    engine.setAutoLimit(true);
    restMs(engine, v);
    const RenderView target = viewAt("0", "1", "1", 256, hd);
    std::vector<uint32_t> frame;
    ScreenSize size;
    std::vector<double> times;
    double worst = 0.0, worstAfter60 = 0.0;
    for (int notch = 1; notch <= Notches; ++notch) {
      const ViewShift at = shiftBetween(v, target);
      const double x = std::clamp(hd.width / 2.0 + at.right, 0.0, 1919.0);
      const double y = std::clamp(hd.height / 2.0 - 1.0 + at.down, 0.0, 1079.0);
      for (int f = 0; f < FramesPerNotch; ++f) {
        const auto due = Clock::now() + std::chrono::milliseconds(FrameMs);
        v = zoomedAbout(v, x, y, std::exp2(1.0 / FramesPerNotch)).view;
        v.limit = std::max(v.limit, engine.status().view.limit);
        const auto start = Clock::now();
        engine.show(v);
        engine.takeFrame(frame, size);
        const double ms = msSince(start);
        times.push_back(ms);
        (notch <= 60 ? worst : worstAfter60) = std::max(notch <= 60 ? worst : worstAfter60, ms);
        std::this_thread::sleep_until(due);
      }
      if (notch % 10 == 0 && (notch <= 60 || notch % 50 == 0 || notch == Notches - 3)) {
        const auto rest = Clock::now();
        engine.waitForRest(std::chrono::minutes(10));
        const EngineStatus st = engine.status();
        std::printf("  notch %3d: zoom %s, limit %d, %s, exact %.0f ms after the notch\n", notch,
                    shortestDecimal(std::pow(2.0, notch)).c_str(), st.view.limit,
                    st.deep ? "deep" : "double", msSince(rest));
      }
    }
    std::sort(times.begin(), times.end());
    const auto late = static_cast<size_t>(times.end() - std::upper_bound(times.begin(), times.end(), 16.0));
    std::printf("  %zu frames: median %.2f ms from input to frame, 99th percentile %.2f ms, %zu later than 16 ms; "
                "worst %.2f ms to 1e18 and %.2f ms on to 1e100 (goal 16)\n",
                times.size(), times[times.size() / 2], times[times.size() * 99 / 100], late, worst, worstAfter60);
  }

  if (wanted("zoom")) {
    // Frames as fast as they come while the zoom goes on at x2 a second for ZoomSeconds, and at
    // rest the pixels that differ from the renderer's still: what a zoomer that guesses pixels
    // sets beside its own (bench/explore/xaos.sh, at the same size and speed).
    constexpr double ZoomSeconds = 10.0;
    engine.setAutoLimit(false);
    const RenderView from = viewAt("0", "0", "1", 1000, hd);
    restMs(engine, from);
    const RenderView target = viewAt("0", "1", "1", 1000, hd);
    const ViewShift at = shiftBetween(from, target);
    const double x = hd.width / 2.0 + at.right, y = hd.height / 2.0 - 1.0 + at.down;
    std::vector<uint32_t> frame;
    ScreenSize size;
    int frames = 0;
    const auto start = Clock::now();
    RenderView v = from;
    for (double t = 0; t < ZoomSeconds; t = msSince(start) / 1000.0, ++frames) {
      v = zoomedAbout(from, x, y, std::exp2(t)).view;
      engine.show(v);
      engine.takeFrame(frame, size);
    }
    const double seconds = msSince(start) / 1000.0;
    engine.waitForRest(std::chrono::minutes(10));
    RestPicture rest;
    engine.restPicture(rest);
    const std::vector<uint8_t> still = rendererPixels(rest.view, pool);
    size_t differ = still.size() == rest.pixels.size() ? 0 : still.size();
    for (size_t i = 0; i < still.size() && i < rest.pixels.size(); ++i) differ += still[i] != rest.pixels[i];
    std::printf("\nzooming x2 a second for %.0f s towards c = i (limit 1000): %.1f frames a second; at rest %zu "
                "pixels differ from the renderer's still\n",
                ZoomSeconds, frames / seconds, differ);
  }
  return 0;
}
