// The escape-time loop across vector lanes, compiled once for every instruction set that
// Highway knows on this architecture and chosen at run time.
//
// Each lane runs the plot's own operations in the plot's order (escape test, limit test,
// then the update from the squares already formed), with no fused multiply-add, so every
// count equals the scalar loop's. A lane whose pixel is done takes the next pixel at once;
// its count stops growing the moment it is done, whatever its z does afterwards.
//
// An exact short-cut: a lane whose z comes back bit for bit to a value it had is on a cycle
// that stays inside for ever, so its count is the limit. z is compared with one saved value
// at the end of each block of updates and saved anew: at every block while the count is
// low, which finds the fixed points and short cycles most inside pixels settle on within a
// few dozen updates, then each time the count doubles (Brent's way), which finds any cycle
// in time. Nothing is guessed, so the counts stay the scalar loop's.

#undef HWY_TARGET_INCLUDE
// Highway includes this file once for each instruction set, by the path the build gives;
// the layers' header views hold headers only.
#define HWY_TARGET_INCLUDE KELP_KERNEL_SOURCE
#include "render/kernel.h"

#include "render/escape.h"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#ifndef KELP_KERNEL_ROWS_TASK
#define KELP_KERNEL_ROWS_TASK
// One call's work: rows of the picture, each pixel's samples in turn.
struct RowsTask {
  const RenderView* view = nullptr;
  const RenderPoints* points = nullptr;  // of the samples: samples times as many as pixels
  int32_t firstRow = 0;
  int32_t rows = 0;
  int32_t samples = 1;
  double step = 0.0;  // the picture's pixel width
  const KernelRows* out = nullptr;
};
#endif

HWY_BEFORE_NAMESPACE();
namespace kelp_render {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Two vectors in flight hide the multiply latency and still keep every value of both in
// registers; updates between two looks at the lanes, since looking costs more than the
// few updates a finished lane wastes.
constexpr int InFlight = 2;
constexpr int Unroll = 4;
// Below this count z is saved at every block, from it on each time the count doubles.
constexpr double EverySaveBelow = 64.0;

// What the finished lanes hold beyond the count: nothing, z frozen at its escape (for the
// smooth count), or z and dz/dc frozen (for the distance).
enum Extra { CountsOnly = 0, FrozenZ = 1, FrozenZAndDerivative = 2 };

template <bool Julia, bool Cycles, int Extras>
void countRows(const RowsTask& task) {
  const hn::ScalableTag<double> d;
  using V = hn::Vec<decltype(d)>;
  using M = hn::Mask<decltype(d)>;
  const size_t lanes = hn::Lanes(d);
  // Finished lanes wait for others before they are refilled: a refill stores and reloads
  // the whole vector, which costs more than a few lanes idling for a block or two.
  const size_t harvestAt = std::max<size_t>(1, lanes / 2);
  constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);

  const RenderView& view = *task.view;
  const double* rowX = task.points->rowX.data();
  const double* columnY = task.points->columnY.data();
  const size_t width = static_cast<size_t>(view.width);
  const size_t samples = static_cast<size_t>(task.samples);
  const size_t total = static_cast<size_t>(task.rows) * width * samples * samples;
  size_t next = 0;  // the next sample to hand to a lane, pixel by pixel
  size_t nextRow = static_cast<size_t>(task.firstRow);
  size_t nextColumn = 0;
  size_t nextSampleRow = 0, nextSampleColumn = 0;  // within the pixel

  HWY_ALIGN double zxs[MaxLanes] = {}, zys[MaxLanes] = {}, cxs[MaxLanes] = {}, cys[MaxLanes] = {},
                   ns[MaxLanes] = {}, live[MaxLanes] = {}, saveAts[MaxLanes] = {}, dxs[MaxLanes] = {},
                   dys[MaxLanes] = {}, ks[MaxLanes] = {};
  size_t pixelOf[InFlight][MaxLanes];
  size_t busy[InFlight];  // lanes holding a pixel
  V zx[InFlight], zy[InFlight], cx[InFlight], cy[InFlight], n[InFlight];
  // The value each lane's z is compared with, and the count at which it is saved anew.
  V sx[InFlight], sy[InFlight], saveAt[InFlight];
  V dx[InFlight], dy[InFlight];
  // Past the escape a lane goes on to the finishing radius, its count frozen: the steps
  // made so far.
  V k[InFlight];
  M alive[InFlight];

  const V four = hn::Set(d, 4.0);
  const V one = hn::Set(d, 1.0);
  const V limit = hn::Set(d, static_cast<double>(view.limit));
  const V zero = hn::Zero(d);
  const V everySaveBelow = hn::Set(d, EverySaveBelow);
  // dz/dc gains 1 at each update of a Mandelbrot picture; dz/dz0 of a Julia one starts at 1.
  const V dOne = Julia ? zero : one;
  const V finishRadius = hn::Set(d, FinishRadiusSquared);
  const V maxFinish = hn::Set(d, static_cast<double>(MaxFinishSteps));
  constexpr size_t Idle = ~size_t{0};

  // Gives lane l the next sample, or leaves it idle when none is left.
  auto take = [&](size_t l, size_t& pixel) {
    if (next == total) {
      pixel = Idle;
      live[l] = 0.0;
      ns[l] = static_cast<double>(view.limit);  // never finishing
      return;
    }
    double x, y;
    if (samples == 1) {
      x = rowX[nextRow], y = columnY[nextColumn];
      if (++nextColumn == width) nextColumn = 0, ++nextRow;
    } else {
      x = rowX[nextRow * samples + nextSampleRow], y = columnY[nextColumn * samples + nextSampleColumn];
      if (++nextSampleColumn == samples) {
        nextSampleColumn = 0;
        if (++nextSampleRow == samples) {
          nextSampleRow = 0;
          if (++nextColumn == width) nextColumn = 0, ++nextRow;
        }
      }
    }
    if (Julia) {
      zxs[l] = x, zys[l] = y, cxs[l] = view.juliaX, cys[l] = view.juliaY;
    } else {
      zxs[l] = 0.0, zys[l] = 0.0, cxs[l] = x, cys[l] = y;
    }
    if (Extras == FrozenZAndDerivative) dxs[l] = Julia ? 1.0 : 0.0, dys[l] = 0.0;
    ns[l] = 1.0;
    live[l] = 1.0;
    ks[l] = 0.0;
    saveAts[l] = 1.0;
    pixel = next++;
  };
  auto load = [&](int j) {
    zx[j] = hn::Load(d, zxs), zy[j] = hn::Load(d, zys);
    cx[j] = hn::Load(d, cxs), cy[j] = hn::Load(d, cys);
    if (Extras == FrozenZAndDerivative) dx[j] = hn::Load(d, dxs), dy[j] = hn::Load(d, dys);
    n[j] = hn::Load(d, ns);
    if (Extras != CountsOnly) k[j] = hn::Load(d, ks);
    // A lane keeping its pixel keeps its saved value; a new pixel's start is its first one.
    const M fresh = hn::Eq(n[j], one);
    sx[j] = hn::IfThenElse(fresh, zx[j], sx[j]);
    sy[j] = hn::IfThenElse(fresh, zy[j], sy[j]);
    saveAt[j] = hn::Load(d, saveAts);
    alive[j] = hn::Gt(hn::Load(d, live), zero);
    busy[j] = 0;
    for (size_t l = 0; l < lanes; ++l) busy[j] += pixelOf[j][l] != Idle;
  };

  for (int j = 0; j < InFlight; ++j) {
    sx[j] = sy[j] = dx[j] = dy[j] = k[j] = zero;
    for (size_t l = 0; l < lanes; ++l) take(l, pixelOf[j][l]);
    load(j);
  }

  for (;;) {
    for (int s = 0; s < Unroll; ++s) {
      for (int j = 0; j < InFlight; ++j) {
        const V xx = hn::Mul(zx[j], zx[j]);
        const V yy = hn::Mul(zy[j], zy[j]);
        // Exactly 4 stays inside; a NaN would stay inside too, as in the scalar test.
        const V r2 = hn::Add(xx, yy);
        const M outside = hn::Gt(r2, four);
        const M done = hn::Or(outside, hn::Ge(n[j], limit));
        M moving;
        M finishing;
        alive[j] = hn::AndNot(done, alive[j]);
        if (Extras != CountsOnly) {
          // A lane that is done below the limit escaped (the escape test comes first:
          // outside at the limit is the limit); an idle lane's count is the limit.
          finishing = hn::AndNot(alive[j], hn::And(hn::Lt(n[j], limit),
                                                   hn::And(hn::Le(r2, finishRadius), hn::Lt(k[j], maxFinish))));
          moving = hn::Or(alive[j], finishing);
        }
        if (Extras == FrozenZAndDerivative) {
          const V t = hn::Sub(hn::Mul(zx[j], dx[j]), hn::Mul(zy[j], dy[j]));
          const V u = hn::Add(hn::Mul(zx[j], dy[j]), hn::Mul(zy[j], dx[j]));
          dx[j] = hn::IfThenElse(moving, hn::Add(hn::Add(t, t), dOne), dx[j]);
          dy[j] = hn::IfThenElse(moving, hn::Add(u, u), dy[j]);
        }
        const V newX = hn::Add(hn::Sub(xx, yy), cx[j]);
        const V newY = hn::Add(hn::Mul(hn::Add(zx[j], zx[j]), zy[j]), cy[j]);
        if (Extras == CountsOnly) {
          zx[j] = newX, zy[j] = newY;
        } else {
          // A finished lane keeps the z it ended with.
          zx[j] = hn::IfThenElse(moving, newX, zx[j]);
          zy[j] = hn::IfThenElse(moving, newY, zy[j]);
          k[j] = hn::Add(k[j], hn::IfThenElseZero(finishing, one));
        }
        n[j] = hn::Add(n[j], hn::IfThenElseZero(alive[j], one));
      }
    }
    for (int j = 0; Cycles && j < InFlight; ++j) {
      // Alive now, so alive at every update since the save: the cycle was tested inside.
      const M cycled = hn::And(alive[j], hn::And(hn::Eq(zx[j], sx[j]), hn::Eq(zy[j], sy[j])));
      n[j] = hn::IfThenElse(cycled, limit, n[j]);
      const M save = hn::Ge(n[j], saveAt[j]);
      sx[j] = hn::IfThenElse(save, zx[j], sx[j]);
      sy[j] = hn::IfThenElse(save, zy[j], sy[j]);
      const V after = hn::IfThenElse(hn::Lt(n[j], everySaveBelow), hn::Add(n[j], one), hn::Add(n[j], n[j]));
      saveAt[j] = hn::IfThenElse(save, after, saveAt[j]);
    }
    bool working = false;
    for (int j = 0; j < InFlight; ++j) {
      M runs = alive[j];
      if (Extras != CountsOnly) {
        // Still short of the finishing radius, by the test the next step would make.
        const V r2 = hn::Add(hn::Mul(zx[j], zx[j]), hn::Mul(zy[j], zy[j]));
        runs = hn::Or(runs, hn::And(hn::Lt(n[j], limit), hn::And(hn::Le(r2, finishRadius), hn::Lt(k[j], maxFinish))));
      }
      const size_t running = hn::CountTrue(d, runs);
      if (running + harvestAt <= busy[j] || (running == 0 && busy[j] != 0)) {
        hn::Store(zx[j], d, zxs), hn::Store(zy[j], d, zys);
        hn::Store(cx[j], d, cxs), hn::Store(cy[j], d, cys);
        if (Extras == FrozenZAndDerivative) hn::Store(dx[j], d, dxs), hn::Store(dy[j], d, dys);
        hn::Store(n[j], d, ns);
        hn::Store(saveAt[j], d, saveAts);
        hn::Store(hn::IfThenElseZero(runs, one), d, live);
        if (Extras != CountsOnly) hn::Store(k[j], d, ks);
        for (size_t l = 0; l < lanes; ++l) {
          if (pixelOf[j][l] == Idle || live[l] != 0.0) continue;
          const size_t k = pixelOf[j][l];
          task.out->counts[k] = static_cast<uint32_t>(ns[l]);
          if (Extras != CountsOnly) {
            EscapeState state;
            state.zx = zxs[l], state.zy = zys[l], state.dx = dxs[l], state.dy = dys[l];
            state.count = static_cast<uint32_t>(ns[l]);
            state.finishSteps = static_cast<int32_t>(ks[l]);
            finishEscape(state, cxs[l], cys[l], view.limit, Julia, task.step,
                         task.out->smooth != nullptr ? task.out->smooth + k : nullptr,
                         task.out->distance != nullptr ? task.out->distance + k : nullptr);
          }
          take(l, pixelOf[j][l]);
        }
        load(j);
      }
      working = working || busy[j] != 0;
    }
    if (!working) return;
  }
}

void simdRowsHere(const RowsTask& task) {
  const int extras = task.out->distance != nullptr ? FrozenZAndDerivative
                     : task.out->smooth != nullptr ? FrozenZ
                                                   : CountsOnly;
  const bool julia = task.view->julia;
  if (extras == CountsOnly)
    julia ? countRows<true, true, CountsOnly>(task) : countRows<false, true, CountsOnly>(task);
  else if (extras == FrozenZ)
    julia ? countRows<true, true, FrozenZ>(task) : countRows<false, true, FrozenZ>(task);
  else
    julia ? countRows<true, true, FrozenZAndDerivative>(task) : countRows<false, true, FrozenZAndDerivative>(task);
}

void bruteForceCountsHere(const RowsTask& task) {
  task.view->julia ? countRows<true, false, CountsOnly>(task) : countRows<false, false, CountsOnly>(task);
}

const char* targetNameHere() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace kelp_render
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kelp_render {
HWY_EXPORT(simdRowsHere);
HWY_EXPORT(bruteForceCountsHere);
HWY_EXPORT(targetNameHere);
}  // namespace kelp_render

namespace {
RowsTask taskOf(const RenderView& view, const KernelWants& wants, const RenderPoints& points, int32_t firstRow,
                int32_t rows, const KernelRows& out) {
  RowsTask task;
  task.view = &view;
  task.points = &points;
  task.firstRow = firstRow;
  task.rows = rows;
  task.samples = wants.samples;
  task.step = pixelStep(view);
  task.out = &out;
  return task;
}
}  // namespace

void simdRows(const RenderView& view, const KernelWants& wants, const RenderPoints& points, int32_t firstRow,
              int32_t rows, const KernelRows& out) {
  HWY_DYNAMIC_DISPATCH(kelp_render::simdRowsHere)(taskOf(view, wants, points, firstRow, rows, out));
}

void simdCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                uint32_t* counts) {
  KernelRows out;
  out.counts = counts;
  simdRows(view, KernelWants{}, points, firstRow, rows, out);
}

void bruteForceCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                      uint32_t* counts) {
  KernelRows out;
  out.counts = counts;
  HWY_DYNAMIC_DISPATCH(kelp_render::bruteForceCountsHere)(taskOf(view, KernelWants{}, points, firstRow, rows, out));
}

void scalarRows(const RenderView& view, const KernelWants& wants, const RenderPoints& points, int32_t firstRow,
                int32_t rows, const KernelRows& out) {
  const size_t n = static_cast<size_t>(wants.samples);
  const double step = pixelStep(view);
  size_t k = 0;
  for (int32_t r = firstRow; r < firstRow + rows; ++r) {
    for (int32_t c = 0; c < view.width; ++c) {
      for (size_t j = 0; j < n; ++j) {
        for (size_t i = 0; i < n; ++i, ++k) {
          const double x = points.rowX[static_cast<size_t>(r) * n + j];
          const double y = points.columnY[static_cast<size_t>(c) * n + i];
          const double zx = view.julia ? x : 0.0, zy = view.julia ? y : 0.0;
          const double cx = view.julia ? view.juliaX : x, cy = view.julia ? view.juliaY : y;
          const EscapeState s = escapeOf(zx, zy, cx, cy, view.limit, out.distance != nullptr, view.julia);
          out.counts[k] = s.count;
          if (out.smooth != nullptr || out.distance != nullptr)
            finishEscape(s, cx, cy, view.limit, view.julia, step, out.smooth != nullptr ? out.smooth + k : nullptr,
                         out.distance != nullptr ? out.distance + k : nullptr);
        }
      }
    }
  }
}

void scalarCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                  uint32_t* counts) {
  KernelRows out;
  out.counts = counts;
  scalarRows(view, KernelWants{}, points, firstRow, rows, out);
}

namespace {
// The points are mapped once, when the kernel is made, and shared by every thread.
class DoubleKernel final : public Kernel {
 public:
  DoubleKernel(const RenderView& view, const KernelWants& wants)
      : view_(view), wants_(wants), points_(mapSamples(view, wants.samples)) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    simdRows(view_, wants_, points_, firstRow, rows, out);
  }
  KernelWants wants() const override { return wants_; }
  std::string describe() const override { return simdTargetName(); }

 private:
  RenderView view_;
  KernelWants wants_;
  RenderPoints points_;
};
}  // namespace

std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view, const KernelWants& wants) {
  return std::make_unique<DoubleKernel>(view, wants);
}

const char* simdTargetName() { return HWY_DYNAMIC_DISPATCH(kelp_render::targetNameHere)(); }
#endif
