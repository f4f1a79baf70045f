// kelp-orbit-render against a bare reference computing the same counts with no file: the
// plain scalar loop, and the vector loop on one thread and on every core.
//
// Two 1800x1800 pictures at limit 256: the full start-up view, where most pixels escape
// after a few updates (76 million updates), and a view entirely inside the set, centre
// (-0.1, 0) at zoom 100, where every pixel makes 255 (826 million updates) unless the exact
// short-cut for cycles ends it; both also at limit 5000, and the vector loop also without
// the short-cut (brute force), which the short-cut's gain is measured against.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "render/kernel.h"
#include "render/picture.h"

namespace {

RenderView benchView(bool interior, int64_t limit = 256) {
  RenderView v;
  v.width = v.height = 1800;
  v.limit = static_cast<int32_t>(limit);
  if (interior) v.centreX = -0.1, v.zoom = 100;
  return v;
}

int threadsOf(const benchmark::State& state) {
  return state.range(1) == 0 ? coreCount() : static_cast<int>(state.range(1));
}

void BM_BareScalar(benchmark::State& state) {
  const RenderView view = benchView(state.range(0) != 0);
  const RenderPoints points = mapView(view);
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  for (auto _ : state) {
    scalarCounts(view, points, 0, view.height, counts.data());
    benchmark::DoNotOptimize(counts.data());
  }
}

// The bare vector loop: rows from a shared counter, counts into one buffer, nothing else.
template <auto Counts>
void BM_BareSimd(benchmark::State& state) {
  const RenderView view = benchView(state.range(0) != 0, state.range(2));
  const int threads = threadsOf(state);
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  for (auto _ : state) {
    const RenderPoints points = mapView(view);
    std::atomic<int32_t> next{0};
    auto work = [&] {
      for (int32_t r; (r = next.fetch_add(1)) < view.height;)
        Counts(view, points, r, 1, counts.data() + static_cast<size_t>(r) * view.width);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetLabel(std::string(simdTargetName()) + ", " + std::to_string(threads) + " threads");
}

// The whole renderer, PNG written and renamed into place.
void BM_Render(benchmark::State& state) {
  const RenderView view = benchView(state.range(0) != 0);
  const int threads = threadsOf(state);
  char dir[] = "/tmp/kelp-bench-XXXXXX";
  if (mkdtemp(dir) == nullptr) state.SkipWithError("no temporary folder");
  const std::string path = std::string(dir) + "/bench.png";
  // One pool for every picture, as the command and a movie keep theirs.
  ThreadPool pool(threads);
  for (auto _ : state) {
    std::string reason;
    if (!renderToFile(view, pool, path, reason)) state.SkipWithError(reason.c_str());
  }
  unlink(path.c_str());
  rmdir(dir);
  state.SetLabel(std::to_string(threads) + " threads");
}

// Both views, {interior, threads, limit}, on one thread and (threads 0) on every core.
void views(benchmark::internal::Benchmark* b, bool everyCore, bool highLimit) {
  b->ArgNames({"interior", "threads", "limit"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int64_t limit : {int64_t{256}, int64_t{5000}}) {
    if (limit != 256 && !highLimit) continue;
    for (int interior : {0, 1}) b->Args({interior, 1, limit});
    if (everyCore)
      for (int interior : {0, 1}) b->Args({interior, 0, limit});
  }
}

BENCHMARK(BM_BareScalar)->Apply([](benchmark::internal::Benchmark* b) { views(b, false, false); });
BENCHMARK(BM_BareSimd<simdCounts>)->Name("BM_BareSimd")->Apply([](benchmark::internal::Benchmark* b) {
  views(b, true, true);
});
BENCHMARK(BM_BareSimd<bruteForceCounts>)->Name("BM_BruteForceSimd")->Apply([](benchmark::internal::Benchmark* b) {
  views(b, true, true);
});
BENCHMARK(BM_Render)->Apply([](benchmark::internal::Benchmark* b) { views(b, true, false); });

}  // namespace
