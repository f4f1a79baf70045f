// The cost of an update of each formula against Mandelbrot's, both measured in one run: on
// the double path (the vector loop on one thread, every pixel iterated to its end, no
// short-cut) and on the deep path (one thread, plain single updates on both sides: the
// Mandelbrot loop without its bilinear steps, cycle short-cut and vectors, so that the
// update itself is what is compared). Deep views sit within a few pixels of the edge of
// the set of their limit, found by direct MPFR iteration (tests/support/direct.h).
//
// `bench-formulas deep1e100` (run by hand, once: it takes minutes) draws the burning ship
// and Mandelbrot's set at 1e100, 1920x1080, limit 100,000, on six threads, each centred on
// a point of its set's edge found by bisection in MPFR: on a segment crossing the edge,
// halving it while one end stays inside the set of a limit, to 2^-360.
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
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

// A point within 2^-bits of the edge of the set of `limit`, on the segment x + i y for y
// from `inside` to `outside`.
// Each count at bits + spare bits (the tests' two an update by default; a bench view needs a
// point near the edge, not the exact edge of the limit's set).
std::string edgePoint(const Named& f, int64_t limit, long bits, const char* x = "-0.1", double inside = 0.0,
                      double outside = 1.5, long spare = -1) {
  mpfr_t in, out, mid;
  mpfr_inits2(bits + 16, in, out, mid, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(in, inside, MPFR_RNDN);
  mpfr_set_d(out, outside, MPFR_RNDN);
  DirectView v = directOf("0", "1e4000", limit, 1, 1, f);
  v.x = x;
  char* text = nullptr;
  for (long i = 0; i < bits; ++i) {
    mpfr_add(mid, in, out, MPFR_RNDN);
    mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
    mpfr_asprintf(&text, "%.*Re", static_cast<int>(bits / 3 + 10), mid);
    v.y = text;
    mpfr_free_str(text);
    if (directCount(v, 0, 0, bits + (spare < 0 ? 2 * limit + 64 : spare)) >= limit)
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

// The whole picture on `threads` threads, rows dealt out in turn; seconds and updates.
Measured drawn(const Kernel& kernel, const RenderView& view, int threads) {
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  std::atomic<int32_t> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back([&] {
      for (int32_t r; (r = next.fetch_add(4)) < view.height;) {
        KernelRows out;
        out.counts = counts.data() + static_cast<size_t>(r) * view.width;
        kernel.countRows(r, std::min(4, view.height - r), out);
      }
    });
  for (std::thread& t : pool) t.join();
  Measured m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  uint64_t inside = 0;
  for (const uint32_t c : counts) m.updates += c - 1, inside += static_cast<int32_t>(c) >= view.limit;
  std::printf("    %.1f%% of the pixels at the limit\n", 100.0 * static_cast<double>(inside) / static_cast<double>(counts.size()));
  return m;
}

int deep1e100(int32_t width, int32_t height) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const Named ship = Formulas[3], mandelbrot = Formulas[0];
  // The burning ship's edge above its main body, on x = -1.75 (its "ship" at -1.76, -0.03
  // is its best-known part; y from 0, inside, to -0.1, outside); Mandelbrot's on x = -0.75,
  // the seahorse valley, from y = 0 to 0.2.
  const struct {
    Named f;
    const char* x;
    double inside, outside;
  } views[] = {{ship, "-1.75", 0.0, -0.1}, {mandelbrot, "-0.75", 0.0, 0.2}};
  for (const auto& v : views) {
    const auto start = std::chrono::steady_clock::now();
    const std::string y = edgePoint(v.f, 20000, 360, v.x, v.inside, v.outside, 200);
    const double found = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DirectView d = directOf(y.c_str(), "1e100", 100000, width, height, v.f);
    d.x = v.x;
    const RenderView view = renderViewOf(d);
    std::printf("%s at 1e100, %dx%d, limit 100000, centre %s,%.40s... (found in %.0f s)\n", v.f.name, width, height,
                v.x, y.c_str(), found);
    for (const bool plain : {false, true}) {
      if (plain && v.f.name != mandelbrot.name) continue;
      DeepOptions options;
      if (plain) options.skipping = false, options.cycles = false, options.vectors = false;
      const auto made = std::chrono::steady_clock::now();
      const std::unique_ptr<Kernel> kernel = makeKernel(view, options);
      const double reference = std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count();
      const Measured m = drawn(*kernel, view, 6);
      std::printf("    %s: reference %.2f s, picture %.2f s on 6 threads, %.3g updates, %.2f ns an update a thread\n",
                  kernel->describe().c_str(), reference, m.seconds, m.updates, m.ns() * 6);
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "deep1e100") == 0)
    return deep1e100(argc >= 4 ? std::atoi(argv[2]) : 1920, argc >= 4 ? std::atoi(argv[3]) : 1080);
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
