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
#include <cstdio>
#include <cstdlib>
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

// The same on a pool that lives across pictures, as the renderer's: the counts without the
// start of the threads, which weighs on the short-cut's few milliseconds on every core and
// hardly on brute force's hundreds.
template <auto Counts>
void BM_BarePool(benchmark::State& state) {
  const RenderView view = benchView(state.range(0) != 0, state.range(2));
  ThreadPool pool(threadsOf(state));
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  const RenderPoints points = mapView(view);
  for (auto _ : state) {
    std::atomic<int32_t> next{0};
    pool.run([&](int) {
      for (int32_t r; (r = next.fetch_add(1)) < view.height;)
        Counts(view, points, r, 1, counts.data() + static_cast<size_t>(r) * view.width);
    });
    benchmark::DoNotOptimize(counts.data());
  }
  state.SetLabel(std::string(simdTargetName()) + ", " + std::to_string(pool.size()) + " threads");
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

// A whole program drawing a view into a folder of its own, run through the shell.
struct ProgramRun {
  char dir[32] = "/tmp/kelp-bench-XXXXXX";
  ProgramRun() {
    if (mkdtemp(dir) == nullptr) dir[0] = 0;
  }
  ~ProgramRun() {
    if (dir[0] != 0) std::system((std::string("rm -rf '") + dir + "'").c_str());
  }
  bool run(const std::string& command) const {
    return std::system(("cd '" + std::string(dir) + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
  }
};

// A 3840x2160 poster of the full view at limit 2000, {colouring, samples}: 0 the program's
// bands, 1 smooth with the program's gradient.
void BM_Poster(benchmark::State& state) {
  RenderView view = benchView(false, 2000);
  view.width = 3840, view.height = 2160;
  ColourOptions colours;
  colours.kind = state.range(0) != 0 ? ColouringKind::Smooth : ColouringKind::Bands;
  colours.samples = static_cast<int32_t>(state.range(1));
  ProgramRun at;
  const std::string path = std::string(at.dir) + "/poster.png";
  ThreadPool pool(coreCount());
  for (auto _ : state) {
    std::string reason;
    if (!renderToFile(view, pool, path, reason, nullptr, colours)) state.SkipWithError(reason.c_str());
  }
}
BENCHMARK(BM_Poster)
    ->ArgNames({"smooth", "samples"})
    ->Args({0, 1})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// kelp-orbit-render itself, start to end, PNG written: what a person waits for.
void BM_RenderProcess(benchmark::State& state) {
  const RenderView view = benchView(state.range(0) != 0, state.range(2));
  const ProgramRun at;
  const std::string command = std::string("'") + KELP_RENDER_EXE + "' --size 1800 --limit " +
                              std::to_string(view.limit) +
                              (state.range(0) != 0 ? " --centre -0.1,0 --zoom 100" : "") + " -q -o r.png";
  for (auto _ : state)
    if (!at.run(command)) state.SkipWithError("kelp-orbit-render failed");
}

// XaoS beside it, when it is installed, run as a program and nothing more: the same square
// of the plane (the full view spans 4.32, the inside one 0.0432) at 1800x1800, the same
// limit, every pixel computed (-alwaysrecalc), one frame written as a PNG.
void BM_XaoS(benchmark::State& state) {
  if (std::system("command -v xaos >/dev/null 2>&1") != 0) {
    state.SkipWithError("xaos is not installed (Debian package xaos)");
    return;
  }
  const bool interior = state.range(0) != 0;
  const ProgramRun at;
  const std::string script = std::string("(initstate)\n(formula 'mandel)\n(maxiter ") +
                             std::to_string(state.range(2)) + ")\n(view " +
                             (interior ? "-0.1 0 0.0432 0.0432" : "0 0 4.32 4.32") + ")\n";
  FILE* f = std::fopen((std::string(at.dir) + "/view.xaf").c_str(), "w");
  if (f == nullptr) {
    state.SkipWithError("no view file");
    return;
  }
  std::fputs(script.c_str(), f);
  std::fclose(f);
  for (auto _ : state)
    if (!at.run("QT_QPA_PLATFORM=offscreen xaos -render view.xaf -size 1800x1800 -renderframerate 10 "
                "-basename frame -alwaysrecalc"))
      state.SkipWithError("xaos failed");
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
BENCHMARK(BM_BarePool<simdCounts>)->Name("BM_BarePool")->Apply([](benchmark::internal::Benchmark* b) {
  views(b, true, true);
});
BENCHMARK(BM_BarePool<bruteForceCounts>)->Name("BM_BruteForcePool")->Apply([](benchmark::internal::Benchmark* b) {
  views(b, true, true);
});
BENCHMARK(BM_Render)->Apply([](benchmark::internal::Benchmark* b) { views(b, true, false); });
// Whole programs, on every core they use.
void programs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"interior", "threads", "limit"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int64_t limit : {int64_t{256}, int64_t{5000}})
    for (int interior : {0, 1}) b->Args({interior, 0, limit});
}
BENCHMARK(BM_RenderProcess)->Apply(programs);
BENCHMARK(BM_XaoS)->Apply(programs);

}  // namespace
