// The worst-case plot (bench/worstcase.h) in the browser, through the web backend's keyboard
// test and with the page showing its frames, as the window's BM_PlotScan measures it there.
// Runs a few plots to let the engine's optimising tier take over, then times each of the
// next ones and writes one line per plot and a summary to the page's text, then ends.
#include "fractal/plot.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/clicks.h"
#include "bench/worstcase.h"
#include "gfx/screen.h"
#include "platform/platform.h"

using namespace kelp::fractal;

namespace {
constexpr int WarmUps = 3;
constexpr int Timed = 15;

void say(const char* format, double a, double b) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b);
  writeTextLine(line);
}
}  // namespace

int main() {
  setGraphicsMode();
  loadPalette(DefaultPalette);
  worstCase();
  std::vector<double> ms;
  for (int i = 0; i < WarmUps + Timed; ++i) {
    const double start = emscripten_get_now();
    plotScan();
    const double took = emscripten_get_now() - start;
    if (Progress.plotAborted) {
      writeTextLine("aborted");
      exitProgram(1);
    }
    if (i >= WarmUps) ms.push_back(took);
  }
  std::sort(ms.begin(), ms.end());
  say("plot_ms median %.3f min %.3f", ms[ms.size() / 2], ms.front());
  say("ns_per_update median %.3f min %.3f", ms[ms.size() / 2] * 1e6 / WorstCaseUpdates,
      ms.front() * 1e6 / WorstCaseUpdates);
  exitProgram(0);
}
