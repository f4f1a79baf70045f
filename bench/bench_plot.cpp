// The plot's inner loop: a whole worst-case picture through the backend's keyboard test,
// against the same escape-time loop with no keyboard test at all.
//
// The worst case: bench/worstcase.h.
#include <benchmark/benchmark.h>

#include "app/clicks.h"
#include "app/state.h"
#include "bench/display.h"
#include "bench/worstcase.h"
#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/screen.h"
#include "platform/platform.h"

using namespace kelp::fractal;

namespace {

constexpr int PlotSize = 180;

// The scan's escape-time loop and pixel writes without keyWaiting and without the abort;
// the limit of what the machine can do. Returns the number of updates made.
long bareLoop() {
  const double step = View.step;
  const int16_t limit = Params.iterationLimit;
  long updates = 0;
  unsigned offset = 10 * ScreenWidth + 131;
  double x = View.rowX;
  for (int r = 0; r < PlotSize; ++r) {
    double y = View.leftY;
    for (int k = 0; k < PlotSize; ++k) {
      double zx = 0.0, zy = 0.0;
      int16_t count = 1;
      for (;;) {
        if (zx * zx + zy * zy > 4.0) break;
        if (count >= limit) break;
        const double newX = (zx * zx - zy * zy) + x;
        zy = (2.0 * zx) * zy + y;
        zx = newX;
        ++count;
      }
      updates += count - 1;
      if (count < limit) SCREEN_AT(offset) = static_cast<uint8_t>(count - 15 * (count / 15) + 1);
      y = y + step;
      ++offset;
    }
    x = x + step;
    offset += ScreenWidth - PlotSize;
  }
  return updates;
}

// Seconds per update, shown with an SI prefix (n for nanoseconds).
void perUpdate(benchmark::State& state) {
  state.counters["per_update"] = benchmark::Counter(
      WorstCaseUpdates, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BareLoop(benchmark::State& state) {
  openDisplayOnce();
  worstCase();
  for (auto _ : state) {
    const long updates = bareLoop();
    if (updates != static_cast<long>(WorstCaseUpdates)) state.SkipWithError("not the worst case");
    benchmark::ClobberMemory();
  }
  perUpdate(state);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlotScan(benchmark::State& state) {
  openDisplayOnce();
  worstCase();
  for (auto _ : state) {
    plotScan();
    if (Progress.plotAborted) state.SkipWithError("aborted");
    benchmark::ClobberMemory();
  }
  perUpdate(state);
}
BENCHMARK(BM_PlotScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
