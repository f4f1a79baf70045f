/*
 * Sets up the display on the first call only, through the initialiser of a function-local static.
 */
#include "bench/display.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gfx/screen.h"
#include "platform/platform.h"

void openDisplayOnce() {
  static const bool opened = [] {
    // The 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setGraphicsMode();
    loadPalette(DefaultPalette);
    return true;
  }();
  benchmark::DoNotOptimize(opened);
}
