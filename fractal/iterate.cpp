// Escape-time iteration for one plot pixel.
//
// Bit-identical pictures everywhere depend on the order of the tests and of the
// floating-point operations below; do not regroup them.
#include "fractal/iterate.h"

#include "fractal/params.h"
#include "fractal/plot.h"
#include "platform/platform.h"

using namespace kelp::fractal;

int16_t iterationCount = 1;
uint8_t pixelColour = 2;

namespace {

constexpr uint8_t EscapeKey = 27;

// The loop both pictures share; z starts at (zx, zy) and c is (cx, cy).
inline void escapeTime(double zx, double zy, const double cx, const double cy) {
  const int16_t limit = Params.iterationLimit;
  int16_t count = 1;
  for (;;) {
    // The inner loop holds nothing but the iteration and the keyboard test, whose fast
    // path the link-time optimiser inlines, so z stays in registers; any call in here
    // would push z through memory on every update and nearly halve the speed. A waiting
    // key is read outside, and the iteration goes on with the escape test.
    bool keyReadable = false;
    for (;;) {
      // Exactly 4 stays inside; the escape is tested before the limit so that a point
      // already outside keeps its count even when that count equals the limit.
      if (zx * zx + zy * zy > 4.0) break;
      if (count >= limit) break;
      const double newX = (zx * zx - zy * zy) + cx;
      zy = (2.0 * zx) * zy + cy;
      zx = newX;
      ++count;
      // Once per update, so Escape stops even the slowest pixel at once.
      if (keyWaiting()) {
        keyReadable = true;
        break;
      }
      if (Progress.plotAborted) break;
    }
    if (!keyReadable) break;
    // Every key read here is consumed and never reaches the main loop.
    if (readKey() == EscapeKey) Progress.plotAborted = true;
    if (Progress.plotAborted) break;
  }
  iterationCount = count;
  pixelColour = static_cast<uint8_t>(count - 15 * (count / 15) + 1);
}

}  // namespace

void iterateMandelbrot(double x, double y) { escapeTime(0.0, 0.0, x, y); }

void iterateJulia(double x, double y) { escapeTime(x, y, Params.juliaX, Params.juliaY); }
