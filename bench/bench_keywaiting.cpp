// The keyboard test as the plot makes it, once per iteration update: its average cost per
// call, with the backend's own work (pumping the host's events, showing due frames) spread
// over the calls. The window backend runs here on SDL's dummy display unless another one
// is asked for.
#include <benchmark/benchmark.h>

#include "bench/display.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace {

// As the iteration calls it: a direct call, which the optimiser may inline.
void BM_KeyWaiting(benchmark::State& state) {
  openDisplayOnce();
  for (auto _ : state) benchmark::DoNotOptimize(keyWaiting());
}
BENCHMARK(BM_KeyWaiting);

// Through a pointer, so it is always a real call: the cost without link-time inlining.
void BM_KeyWaitingCalled(benchmark::State& state) {
  openDisplayOnce();
  bool (*volatile test)() = keyWaiting;
  bool (*const call)() = test;
  for (auto _ : state) benchmark::DoNotOptimize(call());
}
BENCHMARK(BM_KeyWaitingCalled);

// While the picture changes all the time, as in a plot: every due frame is shown.
void BM_KeyWaitingPictureChanging(benchmark::State& state) {
  openDisplayOnce();
  unsigned offset = 0;
  for (auto _ : state) {
    SCREEN_AT(offset) = static_cast<uint8_t>(SCREEN_AT(offset) + 1);
    offset = offset + 1 < ScreenBytes ? offset + 1 : 0;
    benchmark::DoNotOptimize(keyWaiting());
  }
}
BENCHMARK(BM_KeyWaitingPictureChanging)->MinTime(2.0);

}  // namespace
