// The cost of an update of each formula against Mandelbrot's, both measured in one run: on
// the double path (the vector loop on one thread, every pixel iterated to its end, no
// short-cut) and on the deep path (one thread, plain single updates on both sides: the
// Mandelbrot loop without its bilinear steps, cycle short-cut and vectors, so that the
// update itself is what is compared). Deep views sit within a few pixels of the edge of
// the set of their limit, found by direct MPFR iteration (tests/support/direct.h).
#include <mpfr.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/deep.h"
#include "tests/support/deep_view.h"
#include "tests/support/direct.h"

namespace {

struct Named {
  const char* name;
  const char* direct;
  int power;
};
constexpr Named Formulas[] = {
    {"mandelbrot", "mandelbrot", 2},   {"multibrot:3", "multibrot", 3},  {"multibrot:8", "multibrot", 8},
    {"burning-ship", "burning-ship", 2}, {"tricorn", "tricorn", 2},        {"celtic", "celtic", 2},
    {"buffalo", "buffalo", 2},         {"perpendicular-burning-ship", "perpendicular-burning-ship", 2},
};

DirectView directOf(const char* y, const char* zoom, int64_t limit, int32_t w, int32_t h, const Named& f) {
  DirectView v;
  v.x = "-0.1", v.y = y, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  v.formula = f.direct, v.power = f.power;
  return v;
}

std::string edgePoint(const Named& f, int64_t limit, long bits) {
  mpfr_t in, out, mid;
  mpfr_inits2(bits + 16, in, out, mid, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ui(in, 0, MPFR_RNDN);
  mpfr_set_d(out, 1.5, MPFR_RNDN);
  DirectView v = directOf("0", "1e4000", limit, 1, 1, f);
  char* text = nullptr;
  for (long i = 0; i < bits; ++i) {
    mpfr_add(mid, in, out, MPFR_RNDN);
    mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
    mpfr_asprintf(&text, "%.*Re", static_cast<int>(bits / 3 + 10), mid);
    v.y = text;
    mpfr_free_str(text);
    if (directCount(v, 0, 0, bits + 2 * limit + 64) >= limit)
      mpfr_set(in, mid, MPFR_RNDN);
    else
      mpfr_set(out, mid, MPFR_RNDN);
  }
  mpfr_clears(in, out, mid, static_cast<mpfr_ptr>(nullptr));
  return v.y;
}

struct Measured {
  double seconds = 0.0;
  double updates = 0.0;
  double ns() const { return updates > 0 ? seconds * 1e9 / updates : 0.0; }
};

// The best of three runs of a kernel over the whole picture, and its updates.
Measured timed(const Kernel& kernel, const RenderView& view) {
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  KernelRows out;
  out.counts = counts.data();
  Measured m;
  m.seconds = 1e30;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    kernel.countRows(0, view.height, out);
    m.seconds = std::min(m.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  for (const uint32_t c : counts) m.updates += c - 1;
  return m;
}

}  // namespace

int main() {
  std::printf("per-update cost, ns (one thread), and against mandelbrot's in the same run\n");
  std::printf("%-28s %12s %8s %12s %8s\n", "formula", "double path", "ratio", "deep 1e30", "ratio");
  double doubleBase = 0.0, deepBase = 0.0;
  for (const Named& f : Formulas) {
    // The double path: 400x400 of the whole set at limit 2000, brute force.
    DirectView shallow = directOf("0", "0.8", 2000, 400, 400, f);
    shallow.x = "-0.4";
    const RenderView sv = renderViewOf(shallow);
    std::vector<uint32_t> counts(static_cast<size_t>(sv.width) * sv.height);
    const RenderPoints points = mapView(sv);
    Measured d;
    d.seconds = 1e30;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      bruteForceCounts(sv, points, 0, sv.height, counts.data());
      d.seconds = std::min(d.seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    for (const uint32_t c : counts) d.updates += c - 1;
    // The deep path: 64x48 at 1e30 beside the edge of the set of limit 2000.
    const DirectView deep = directOf(edgePoint(f, 2000, 120).c_str(), "1e30", 2000, 64, 48, f);
    const RenderView dv = renderViewOf(deep);
    DeepOptions options;
    options.skipping = false, options.cycles = false, options.vectors = false;
    const std::unique_ptr<Kernel> kernel = makeKernel(dv, options);
    const Measured p = timed(*kernel, dv);
    if (doubleBase == 0.0) doubleBase = d.ns(), deepBase = p.ns();
    std::printf("%-28s %12.3f %8.2f %12.3f %8.2f\n", f.name, d.ns(), d.ns() / doubleBase, p.ns(), p.ns() / deepBase);
  }
  return 0;
}
