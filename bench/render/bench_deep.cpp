// The deep kernel's figures: agreement with direct MPFR iteration at 1000 random pixels of
// each deep view, time per update against the double kernel, the bilinear steps' gain beside
// a minibrot, a 1920x1080 picture at zoom 1e1000, the colourings and samples at 1e50,
// c = i at 1e100 against direct MPFR iteration of every pixel (what an arbitrary-precision
// renderer without perturbation does), and the short-cut for cycles inside minibrots.
// Timings share the machine with whatever else runs: look at the load before trusting them.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "render/colouring.h"
#include "render/decimal.h"
#include "render/deep.h"
#include "render/picture.h"
#include "render/pool.h"
#include "bench/render/plain_perturbation.h"
#include "tests/support/deep_view.h"
#include "tests/support/direct.h"

namespace {

constexpr char SeahorseX[] = "-0.743643887037158704752191506114774";
constexpr char SeahorseY[] = "0.131825904205311970493132056385139";
// The nucleus of the period-16014 minibrot 3.7e-33 from the point above (4.5e-33 across).
constexpr char NucleusX[] =
    "-0."
    "74364388703715870475219150611477234432995829545907507090396341297618888627486868036392474669858948423116"
    "657582";
constexpr char NucleusY[] =
    "0."
    "13182590420531197049313205638513570204655336574807139072088225757117038874916896326970902043411044040017"
    "568052";

// The fixed point (1 - sqrt 5) / 2 of z^2 - 1, where two inner parts of its Julia set meet.
constexpr char FixedPoint[] = "-0.618033988749894848204586834365638117720309179805762862135448622705";

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

DirectView directOf(const char* x, const char* y, const char* zoom, int64_t limit, int32_t w, int32_t h,
                    bool julia = false, const char* juliaX = "0", const char* juliaY = "1") {
  DirectView v;
  v.x = x, v.y = y, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  if (julia) v.julia = true, v.juliaX = juliaX, v.juliaY = juliaY;
  return v;
}

// Rows from a shared counter on `threads` threads: the kernel alone, no colouring, no file.
std::vector<uint32_t> countsOf(const Kernel& kernel, const RenderView& view, int threads, double& seconds) {
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  std::atomic<int32_t> next{0};
  const auto start = Clock::now();
  auto work = [&] {
    for (int32_t r; (r = next.fetch_add(1)) < view.height;) {
      KernelRows rows;
      rows.counts = counts.data() + static_cast<size_t>(r) * view.width;
      kernel.countRows(r, 1, rows);
    }
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
  seconds = since(start);
  return counts;
}

double updatesOf(const std::vector<uint32_t>& counts) {
  double n = 0;
  for (const uint32_t c : counts) n += c - 1.0;
  return n;
}

DeepOptions optionsOf(bool skipping, bool cycles = true) {
  DeepOptions o;
  o.skipping = skipping, o.cycles = cycles;
  return o;
}

void agreement(int threads) {
  std::printf("\n== Agreement: 1000 random pixels of 640x480 against direct MPFR iteration\n");
  const struct {
    const char* what;
    DirectView view;
  } cases[] = {
      {"seahorse valley 1e20, limit 20000", directOf(SeahorseX, SeahorseY, "1e20", 20000, 640, 480)},
      {"seahorse valley 1e28, limit 50000", directOf(SeahorseX, SeahorseY, "1e28", 50000, 640, 480)},
      {"c = i 1e50, limit 5000", directOf("0", "1", "1e50", 5000, 640, 480)},
      {"c = i 1e290, limit 5000", directOf("0", "1", "1e290", 5000, 640, 480)},
      {"c = i 1e1000, limit 5000", directOf("0", "1", "1e1000", 5000, 640, 480)},
      {"beside a minibrot 2e15, limit 25000", directOf(SeahorseX, SeahorseY, "2e15", 25000, 640, 480)},
      {"Julia c = i 1e40, limit 5000", directOf("0", "1", "1e40", 5000, 640, 480, true)},
  };
  for (const auto& c : cases) {
    const RenderView view = renderViewOf(c.view);
    double seconds = 0;
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    const std::vector<uint32_t> counts = countsOf(*kernel, view, threads, seconds);
    std::vector<std::pair<int32_t, int32_t>> at;
    uint64_t s = 12345;
    for (int i = 0; i < 1000; ++i) {
      s = s * 6364136223846793005u + 1442695040888963407u;
      at.emplace_back(static_cast<int32_t>((s >> 33) % 480), static_cast<int32_t>((s >> 13) % 640));
    }
    std::atomic<int> next{0}, equal{0};
    const long bits = directBits(c.view);
    auto work = [&] {
      for (int i; (i = next.fetch_add(1)) < 1000;)
        equal +=
            directCount(c.view, at[i].first, at[i].second, bits) == counts[at[i].first * 640 + at[i].second];
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
    std::printf("%-40s %4d of 1000 equal   (picture %.3f s, %s)\n", c.what, equal.load(), seconds,
                kernel->describe().c_str());
  }
}

// The double kernel's time per update on every thread, the seahorse valley at 1e9, 320x240,
// limit 20000, without its exact short-cut for cycles (which ends inside pixels without
// their updates): every update counted is an update made, as in the deep kernel.
double doubleKernelNs(int threads) {
  const RenderView shallow = renderViewOf(directOf(SeahorseX, SeahorseY, "1e9", 20000, 320, 240));
  const RenderPoints points = mapView(shallow);
  std::vector<uint32_t> d(static_cast<size_t>(shallow.width) * shallow.height);
  std::atomic<int32_t> next{0};
  const auto start = Clock::now();
  auto work = [&] {
    for (int32_t r; (r = next.fetch_add(1)) < shallow.height;)
      bruteForceCounts(shallow, points, r, 1, d.data() + static_cast<size_t>(r) * shallow.width);
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (auto& h : helpers) h.join();
  return since(start) * threads / updatesOf(d) * 1e9;
}

void perUpdate(int threads) {
  std::printf("\n== Time per update, seahorse valley 320x240, limit 20000\n");
  const RenderView deep = renderViewOf(directOf(SeahorseX, SeahorseY, "1e20", 20000, 320, 240));
  for (const int t : {1, threads}) {
    double seconds = 0;
    const double doubleNs = doubleKernelNs(t);
    std::printf("%2d threads: double kernel at 1e9 %.2f ns an update a core (%s, every update made)\n", t,
                doubleNs, simdTargetName());
    for (const bool skipping : {false, true}) {
      const std::unique_ptr<Kernel> kernel = makeDeepKernel(deep, optionsOf(skipping));
      const std::vector<uint32_t> c = countsOf(*kernel, deep, t, seconds);
      const double ns = seconds * t / updatesOf(c) * 1e9;
      std::printf("            deep kernel at 1e20 %.2f ns an update a core, %.1fx the double kernel (%s)\n",
                  ns, ns / doubleNs, kernel->describe().c_str());
    }
  }
}

void skipping(int threads) {
  std::printf("\n== Bilinear steps beside a minibrot at 1e100, limit 1000000, 160x120\n");
  const struct {
    const char* what;
    DirectView view;
  } cases[] = {
      {"3.7e-33 beside the period-16014 minibrot",
       directOf(SeahorseX, SeahorseY, "1e100", 1000000, 160, 120)},
      {"at its nucleus, every pixel inside", directOf(NucleusX, NucleusY, "1e100", 1000000, 160, 120)},
  };
  for (const auto& c : cases) {
    const RenderView view = renderViewOf(c.view);
    double with = 0, without = 0;
    const auto a = countsOf(*makeDeepKernel(view, optionsOf(true)), view, threads, with);
    const auto b = countsOf(*makeDeepKernel(view, optionsOf(false)), view, threads, without);
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
    std::printf("%-42s with %.3f s, without %.3f s: %.1fx; %zu of %zu counts the same\n", c.what, with,
                without, without / with, same, a.size());
  }
}

void cycles(int threads) {
  std::printf("\n== The short-cut for cycles, with and without, with and without bilinear steps, 160x120\n");
  const struct {
    const char* what;
    DirectView view;
  } cases[] = {
      // The reference escapes: pixels inside go round the minibrot's cycle, rebasing once a
      // period, until rounding settles and their state comes back bit for bit.
      {"beside the period-16014 minibrot 5e32, limit 1000000",
       directOf(SeahorseX, SeahorseY, "5e32", 1000000, 160, 120)},
      {"beside the period-998 minibrot 2e15, limit 1000000", directOf(SeahorseX, SeahorseY, "2e15", 1000000, 160, 120)},
      {"beside the period-998 minibrot 2e15, limit 100000", directOf(SeahorseX, SeahorseY, "2e15", 100000, 160, 120)},
      // Pixels inside settle on the cycle 0, -1 within a few rebasings.
      {"Julia c = -1 beside its fixed point 1e30, limit 100000",
       directOf(FixedPoint, "2e-31", "1e30", 100000, 160, 120, true, "-1", "0")},
      // The reference is the minibrot's own cycle: pixels inside follow it and never rebase.
      {"at the period-16014 nucleus 1e33, limit 200000", directOf(NucleusX, NucleusY, "1e33", 200000, 160, 120)},
      // Hardly a pixel inside: what looking costs.
      {"seahorse valley 1e20, limit 20000", directOf(SeahorseX, SeahorseY, "1e20", 20000, 160, 120)},
  };
  for (const auto& c : cases) {
    const RenderView view = renderViewOf(c.view);
    bool same = true;
    std::printf("%s\n", c.what);
    for (const bool skipping : {true, false}) {
      const std::unique_ptr<Kernel> on = makeDeepKernel(view, optionsOf(skipping, true));
      const std::unique_ptr<Kernel> off = makeDeepKernel(view, optionsOf(skipping, false));
      // The faster of two runs each, taken in turns: the machine is shared.
      double with = 1e300, without = 1e300, seconds = 0;
      std::vector<uint32_t> a, b;
      for (int run = 0; run < 2; ++run) {
        a = countsOf(*on, view, threads, seconds), with = std::min(with, seconds);
        b = countsOf(*off, view, threads, seconds), without = std::min(without, seconds);
      }
      same = same && a == b;
      size_t inside = 0;
      for (const uint32_t n : a) inside += n == static_cast<uint32_t>(view.limit);
      std::printf("  %-15s with %.3f s, without %.3f s: %.2fx (%zu of %zu pixels at the limit)\n",
                  skipping ? "bilinear steps" : "single updates", with, without, without / with, inside, a.size());
    }
    std::printf("  counts %s\n", same ? "the same with and without" : "DIFFER");
  }
}

void poster(int threads) {
  std::printf("\n== 1920x1080 at zoom 1e1000, limit 100000, c = i, PNG written, reference included\n");
  const RenderView view = renderViewOf(directOf("0", "1", "1e1000", 100000, 1920, 1080));
  const std::string path = "/tmp/kelp-bench-deep-" + std::to_string(getpid()) + ".png";
  std::string reason;
  const auto start = Clock::now();
  const bool ok = renderToFile(view, threads, path, reason);
  std::printf("%s %.3f s on %d threads\n", ok ? "written in" : reason.c_str(), since(start), threads);
  unlink(path.c_str());
}

// The processor time of every thread of this process so far: steadier than the clock on a
// machine that others share.
double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// c = i at 1e50 as the movie's deepest frames draw it: the bands, the smooth count and the
// distance, each with and without 3x3 samples, PNG written, each with its reference (as a
// still pays it); the best of three by processor time, the ratios of those.
void colourings(int threads) {
  std::printf("\n== c = i at 1e50, 1920x1080, limit 5000, PNG written, best of 3 on %d threads\n", threads);
  const RenderView view = renderViewOf(directOf("0", "1", "1e50", 5000, 1920, 1080));
  const std::string path = "/tmp/kelp-bench-deep-" + std::to_string(getpid()) + ".png";
  ThreadPool pool(threads);
  auto timeOf = [&](ColouringKind kind, int32_t samples) {
    ColourOptions colours;
    colours.kind = kind, colours.samples = samples;
    colours.paletteName = "program";
    builtInGradient("program", colours.gradient);
    double best = 1e30, wall = 0;
    for (int i = 0; i < 3; ++i) {
      std::string reason;
      const auto start = Clock::now();
      const double processor = processorSeconds();
      if (!renderToFile(view, pool, path, reason, nullptr, colours)) std::printf("%s\n", reason.c_str());
      const double used = processorSeconds() - processor;
      if (used < best) best = used, wall = since(start);
    }
    unlink(path.c_str());
    std::printf("  %-8s --samples %d: %.3f s of processor time, %.3f s\n",
                kind == ColouringKind::Bands    ? "bands"
                : kind == ColouringKind::Smooth ? "smooth"
                                                : "distance",
                samples, best, wall);
    return best;
  };
  const double bands = timeOf(ColouringKind::Bands, 1), bands3 = timeOf(ColouringKind::Bands, 3);
  const double smooth = timeOf(ColouringKind::Smooth, 1), smooth3 = timeOf(ColouringKind::Smooth, 3);
  const double distance = timeOf(ColouringKind::Distance, 1), distance3 = timeOf(ColouringKind::Distance, 3);
  std::printf("samples 3 / none: bands %.2fx, smooth %.2fx, distance %.2fx\n", bands3 / bands,
              smooth3 / smooth, distance3 / distance);
  std::printf("smooth / bands %.2fx (with samples %.2fx), distance / bands %.2fx (with samples %.2fx)\n",
              smooth / bands, smooth3 / bands3, distance / bands, distance3 / bands3);
}

void againstDirect(int threads) {
  std::printf("\n== c = i at 1e100, 640x480, limit 5000: perturbation against direct MPFR iteration\n");
  const DirectView direct = directOf("0", "1", "1e100", 5000, 640, 480);
  const RenderView view = renderViewOf(direct);
  const auto start = Clock::now();
  double seconds = 0;
  const std::unique_ptr<Kernel> kernel = makeKernel(view);
  const auto counts = countsOf(*kernel, view, 1, seconds);
  const double ours = since(start);
  // Direct iteration of every 64th pixel on one thread, scaled to the whole picture.
  const long bits = directBits(direct) - 200 + 64;
  const auto t = Clock::now();
  int equal = 0, n = 0;
  for (int32_t i = 0; i < 640 * 480; i += 64, ++n)
    equal += directCount(direct, i / 640, i % 640, bits) == counts[static_cast<size_t>(i)];
  const double theirs = since(t) * 64;
  std::printf(
      "one thread: perturbation %.3f s (reference included), direct MPFR at %ld bits %.1f s (from %d "
      "pixels, %d equal): %.0fx\n",
      ours, bits, theirs, n, equal, theirs / ours);
  (void)threads;
}

// Sampled pixels of counts equal to direct MPFR iteration's, on every thread.
int agreeing(const DirectView& v, const std::vector<std::vector<uint32_t>*>& ways, int samples, int threads,
             std::vector<int>& equal) {
  std::vector<std::pair<int32_t, int32_t>> at;
  uint64_t s = 12345;
  for (int i = 0; i < samples; ++i) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    at.emplace_back(static_cast<int32_t>((s >> 33) % static_cast<uint64_t>(v.height)),
                    static_cast<int32_t>((s >> 13) % static_cast<uint64_t>(v.width)));
  }
  std::vector<std::atomic<int>> same(ways.size());
  std::atomic<int> next{0};
  const long bits = directBits(v);
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < samples;) {
      const int64_t direct = directCount(v, at[i].first, at[i].second, bits);
      for (size_t w = 0; w < ways.size(); ++w)
        same[w] += direct == (*ways[w])[static_cast<size_t>(at[i].first) * v.width + at[i].second];
    }
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();
  equal.clear();
  for (auto& e : same) equal.push_back(e.load());
  return samples;
}

double loadNow() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// The renderer's kernel (its reference included) against the plain scalar perturbation
// loop (bench/render/plain_perturbation.h) on every thread, both against direct MPFR at
// 1000 sampled pixels; and the vector loop's own time per update (no steps, no short-cut,
// every update made) against the double kernel's, each the better of two runs taken in
// turns. Goals: at most 0.1 of the plain loop's time, at most 2x the double kernel's time
// per update, never fewer pixels equal to MPFR than the plain loop.
void againstPlain(int threads) {
  std::printf("\n== Against a plain scalar perturbation loop, both on %d threads, references included (load %.0f)\n",
              threads, loadNow());
  constexpr char Feigenbaum[] = "-1.401155189092050620286226940373513442";
  constexpr char MiniX[] = "0.29250877986817313553", MiniY[] = "-0.01508361995700436113";
  const struct {
    const char* what;
    DirectView view;
  } cases[] = {
      {"seahorse valley 1e20, 1280x720, limit 20000", directOf(SeahorseX, SeahorseY, "1e20", 20000, 1280, 720)},
      {"Feigenbaum point 1e10, 320x180, limit 100000", directOf(Feigenbaum, "0", "1e10", 100000, 320, 180)},
      {"period-3040 minibrot 3e10, 640x360, limit 100000", directOf(MiniX, MiniY, "3e10", 100000, 640, 360)},
      {"period-3040 minibrot 3e11, 640x360, limit 100000", directOf(MiniX, MiniY, "3e11", 100000, 640, 360)},
      {"c = i 1e1000, 640x360, limit 100000", directOf("0", "1", "1e1000", 100000, 640, 360)},
      {"the cusp 1e12, 160x90, limit 1000000", directOf("0.25", "0", "1e12", 1000000, 160, 90)},
  };
  constexpr int Samples = 1000;
  std::printf("%-50s %9s %9s %6s %6s %8s %6s  %s\n", "view", "renderer", "plain", "ratio", "ns/upd", "/double",
              "MPFR", "renderer, plain equal of 1000; goals");
  for (const auto& c : cases) {
    const RenderView view = renderViewOf(c.view);
    const auto start = Clock::now();
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    double seconds = 0;
    std::vector<uint32_t> ours = countsOf(*kernel, view, threads, seconds);
    const double renderer = since(start);
    PlainTimes plain;
    std::vector<uint32_t> theirs = plainPerturbation(c.view, threads, plain);
    std::vector<int> equal;
    agreeing(c.view, {&ours, &theirs}, Samples, threads, equal);
    const double p = plain.reference + plain.pixels;
    // The vector loop alone, every update made, beside the double kernel.
    DeepOptions every = optionsOf(false, false);
    const std::unique_ptr<Kernel> loop = makeDeepKernel(view, every);
    const bool vectors = loop->describe().find("scalar") == std::string::npos;
    double ns = 1e300, doubleNs = 1e300;
    for (int run = 0; run < 2; ++run) {
      doubleNs = std::min(doubleNs, doubleKernelNs(threads));
      const std::vector<uint32_t> all = countsOf(*loop, view, threads, seconds);
      ns = std::min(ns, seconds * threads / updatesOf(all) * 1e9);
    }
    const double ratio = renderer / p, perUpdate = ns / doubleNs;
    std::string goals = ratio <= 0.1 ? "time met" : "time NOT met";
    goals += !vectors ? ", scalar loop here" : perUpdate <= 2.0 ? ", update met" : ", update NOT met";
    goals += equal[0] >= equal[1] ? ", agreement met" : ", agreement NOT met";
    std::printf("%-50s %8.3fs %8.3fs %6.3f %6.2f %7.2fx %3d,%3d  %s (%s)\n", c.what, renderer, p, ratio, ns,
                perUpdate, equal[0], equal[1], goals.c_str(), kernel->describe().c_str());
    std::fflush(stdout);
  }
  std::printf("load at the end %.0f\n", loadNow());
}

// Views wholly inside, deeper and deeper: each should cost about what the shallowest does
// (the goal: within twice it).
void interior(int threads) {
  std::printf("\n== Inside the main cardioid at the elephant valley's mouth (c = 0.24), 640x360, limit 100000\n");
  double first = 0, worst = 0;
  const char* worstZoom = "";
  for (const char* zoom : {"1e9", "1e15", "1e20", "1e50"}) {
    const RenderView view = renderViewOf(directOf("0.24", "0", zoom, 100000, 640, 360));
    const auto start = Clock::now();
    const std::unique_ptr<Kernel> kernel = makeKernel(view);
    const double made = since(start);
    double seconds = 0;
    countsOf(*kernel, view, threads, seconds);
    const double all = since(start);
    if (first == 0) first = all;
    std::printf("zoom %-5s %.3f s (reference and tables %.3f s), %.1fx the first  (%s)\n", zoom, all, made,
                all / first, kernel->describe().c_str());
    std::fflush(stdout);
    if (all / first > worst) worst = all / first, worstZoom = zoom;
  }
  if (worst <= 2.0)
    std::printf("goal met: every depth within 2x of 1e9 (at most %.1fx)\n", worst);
  else
    std::printf("goal not met: %.1fx at %s, where each inside pixel is iterated until its difference comes back "
                "bit for bit (a few hundred updates, as many as doubles need at 1e9), on the scalar loop: the "
                "vector loop does not look for these returns yet\n",
                worst, worstZoom);
}

// The reference orbit's memory at high limits: its vectors' bytes, an orbit that never escapes.
void memory(int) {
  std::printf("\n== Reference orbit memory, c = -1 (never escapes) at 1e30, and the Julia set of -1 at 0\n");
  for (const int32_t limit : {1000000, 10000000}) {
    for (const bool julia : {false, true}) {
      RenderView view = renderViewOf(julia ? directOf("0", "0", "1e30", limit, 64, 64, true, "-1", "0")
                                           : directOf("-1", "0", "1e30", limit, 64, 64));
      for (const bool exponents : {false, true}) {
        ReferenceOrbit o;
        const auto start = Clock::now();
        computeReference(view, referenceBits(view), exponents, o);
        auto bytes = [](const auto& v) { return static_cast<double>(v.capacity() * sizeof(v[0])); };
        const double total = bytes(o.x) + bytes(o.y) + bytes(o.fx) + bytes(o.fy) + bytes(o.sx) + bytes(o.sy) +
                             bytes(o.sfx) + bytes(o.sfy) + bytes(o.edge);
        std::printf("limit %8d %-10s %-15s %7.1f MB (%.0f bytes an index), %.2f s\n", limit,
                    julia ? "Julia" : "Mandelbrot", exponents ? "with exponents" : "doubles", total / 1e6,
                    total / static_cast<double>(o.x.size()), since(start));
        std::fflush(stdout);
      }
    }
  }
}

}  // namespace

// bench-deep [SECTION...]: the sections named (update, skipping, cycles, poster, colouring,
// direct, agreement, plain, interior, memory), every one without a name.
int main(int argc, char** argv) {
  const int threads = coreCount();
  std::printf("deep kernel benchmarks on %d threads\n", threads);
  const struct {
    const char* name;
    void (*run)(int);
  } sections[] = {{"update", perUpdate},        {"skipping", skipping},    {"cycles", cycles},
                  {"poster", poster},           {"colouring", colourings}, {"direct", againstDirect},
                  {"agreement", agreement},     {"plain", againstPlain},   {"interior", interior},
                  {"memory", memory}};
  for (const auto& s : sections) {
    bool wanted = argc == 1;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::string(argv[i]) == s.name;
    if (wanted) s.run(threads);
  }
  return 0;
}
