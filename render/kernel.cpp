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

#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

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

template <bool Julia, bool Cycles>
void countRows(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
               uint32_t* out) {
  const hn::ScalableTag<double> d;
  using V = hn::Vec<decltype(d)>;
  using M = hn::Mask<decltype(d)>;
  const size_t lanes = hn::Lanes(d);
  // Finished lanes wait for others before they are refilled: a refill stores and reloads
  // the whole vector, which costs more than a few lanes idling for a block or two.
  const size_t harvestAt = std::max<size_t>(1, lanes / 2);
  constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);

  const double* rowX = points.rowX.data();
  const double* columnY = points.columnY.data();
  const size_t width = static_cast<size_t>(view.width);
  const size_t total = static_cast<size_t>(rows) * width;
  size_t next = 0;  // the next pixel to hand to a lane
  size_t nextRow = static_cast<size_t>(firstRow);
  size_t nextColumn = 0;

  HWY_ALIGN double zxs[MaxLanes] = {}, zys[MaxLanes] = {}, cxs[MaxLanes] = {}, cys[MaxLanes] = {},
                   ns[MaxLanes] = {}, live[MaxLanes] = {}, saveAts[MaxLanes] = {};
  size_t pixelOf[InFlight][MaxLanes];
  size_t busy[InFlight];  // lanes holding a pixel
  V zx[InFlight], zy[InFlight], cx[InFlight], cy[InFlight], n[InFlight];
  // The value each lane's z is compared with, and the count at which it is saved anew.
  V sx[InFlight], sy[InFlight], saveAt[InFlight];
  M alive[InFlight];

  const V four = hn::Set(d, 4.0);
  const V one = hn::Set(d, 1.0);
  const V limit = hn::Set(d, static_cast<double>(view.limit));
  const V zero = hn::Zero(d);
  const V everySaveBelow = hn::Set(d, EverySaveBelow);
  constexpr size_t Idle = ~size_t{0};

  // Gives lane l the next pixel, or leaves it idle when none is left.
  auto take = [&](size_t l, size_t& pixel) {
    if (next == total) {
      pixel = Idle;
      live[l] = 0.0;
      return;
    }
    const double x = rowX[nextRow];
    const double y = columnY[nextColumn];
    if (Julia) {
      zxs[l] = x, zys[l] = y, cxs[l] = view.juliaX, cys[l] = view.juliaY;
    } else {
      zxs[l] = 0.0, zys[l] = 0.0, cxs[l] = x, cys[l] = y;
    }
    ns[l] = 1.0;
    live[l] = 1.0;
    saveAts[l] = 1.0;
    pixel = next++;
    if (++nextColumn == width) nextColumn = 0, ++nextRow;
  };
  auto load = [&](int j) {
    zx[j] = hn::Load(d, zxs), zy[j] = hn::Load(d, zys);
    cx[j] = hn::Load(d, cxs), cy[j] = hn::Load(d, cys);
    n[j] = hn::Load(d, ns);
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
    sx[j] = sy[j] = zero;
    for (size_t l = 0; l < lanes; ++l) take(l, pixelOf[j][l]);
    load(j);
  }

  for (;;) {
    for (int s = 0; s < Unroll; ++s) {
      for (int j = 0; j < InFlight; ++j) {
        const V xx = hn::Mul(zx[j], zx[j]);
        const V yy = hn::Mul(zy[j], zy[j]);
        // Exactly 4 stays inside; a NaN would stay inside too, as in the scalar test.
        const M done = hn::Or(hn::Gt(hn::Add(xx, yy), four), hn::Ge(n[j], limit));
        alive[j] = hn::AndNot(done, alive[j]);
        const V newX = hn::Add(hn::Sub(xx, yy), cx[j]);
        zy[j] = hn::Add(hn::Mul(hn::Add(zx[j], zx[j]), zy[j]), cy[j]);
        zx[j] = newX;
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
      const size_t running = hn::CountTrue(d, alive[j]);
      if (running + harvestAt <= busy[j] || (running == 0 && busy[j] != 0)) {
        hn::Store(zx[j], d, zxs), hn::Store(zy[j], d, zys);
        hn::Store(cx[j], d, cxs), hn::Store(cy[j], d, cys);
        hn::Store(n[j], d, ns);
        hn::Store(saveAt[j], d, saveAts);
        hn::Store(hn::IfThenElseZero(alive[j], one), d, live);
        for (size_t l = 0; l < lanes; ++l) {
          if (pixelOf[j][l] == Idle || live[l] != 0.0) continue;
          out[pixelOf[j][l]] = static_cast<uint32_t>(ns[l]);
          take(l, pixelOf[j][l]);
        }
        load(j);
      }
      working = working || busy[j] != 0;
    }
    if (!working) return;
  }
}

void simdCountsHere(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                    uint32_t* counts) {
  if (view.julia)
    countRows<true, true>(view, points, firstRow, rows, counts);
  else
    countRows<false, true>(view, points, firstRow, rows, counts);
}

void bruteForceCountsHere(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                          uint32_t* counts) {
  if (view.julia)
    countRows<true, false>(view, points, firstRow, rows, counts);
  else
    countRows<false, false>(view, points, firstRow, rows, counts);
}

const char* targetNameHere() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace kelp_render
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kelp_render {
HWY_EXPORT(simdCountsHere);
HWY_EXPORT(bruteForceCountsHere);
HWY_EXPORT(targetNameHere);
}  // namespace kelp_render

void simdCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                uint32_t* counts) {
  HWY_DYNAMIC_DISPATCH(kelp_render::simdCountsHere)(view, points, firstRow, rows, counts);
}

void bruteForceCounts(const RenderView& view, const RenderPoints& points, int32_t firstRow, int32_t rows,
                      uint32_t* counts) {
  HWY_DYNAMIC_DISPATCH(kelp_render::bruteForceCountsHere)(view, points, firstRow, rows, counts);
}

namespace {
// The points are mapped once, when the kernel is made, and shared by every thread.
class DoubleKernel final : public Kernel {
 public:
  explicit DoubleKernel(const RenderView& view) : view_(view), points_(mapView(view)) {}
  void countRows(int32_t firstRow, int32_t rows, const KernelRows& out) const override {
    simdCounts(view_, points_, firstRow, rows, out.counts);
  }
  std::string describe() const override { return simdTargetName(); }

 private:
  RenderView view_;
  RenderPoints points_;
};
}  // namespace

std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view) {
  return std::make_unique<DoubleKernel>(view);
}

const char* simdTargetName() { return HWY_DYNAMIC_DISPATCH(kelp_render::targetNameHere)(); }
#endif
