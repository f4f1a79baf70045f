// The deep kernel's loop across vector lanes, compiled for every instruction set Highway
// knows here and chosen at run time. Each lane runs the scalar loop's operations in its
// order (escape test, limit test, rebasing, then the update), with no fused multiply-add,
// and reads its point of the reference by a gather, so every count equals the scalar
// loop's. A lane whose pixel is done takes the next one at once and stops counting.
//
// Beyond the counts (compiled in only when wanted): a lane keeps z as it was when its
// sample ended, and with the distance its scaled derivative E beside delta, updated in the
// scalar loop's order where the lane makes its update and by the same bilinear steps; the
// finishing steps run on each ended lane's values one at a time (finishDeep), as the scalar
// loop runs them.
//
// The short-cut for cycles (deep_tables.h) looks at lanes where they rebase, as the scalar
// loop does, out of the vectors' way: rebasing is rare.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE KELP_DEEP_SIMD_SOURCE
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "render/deep_tables.h"

HWY_BEFORE_NAMESPACE();
namespace kelp_deep {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Two vectors in flight hide the gathers' and multiplies' latency.
constexpr int InFlight = 2;
constexpr int Unroll = 4;

// What the ended lanes hold beyond the count: nothing, z (for the smooth count), or z and E
// (for the distance).
enum Extra { CountsOnly = 0, FrozenZ = 1, FrozenZAndDerivative = 2 };

template <bool Julia, int Extras>
void countRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  const hn::ScalableTag<double> d;
  const hn::RebindToSigned<decltype(d)> di;
  using V = hn::Vec<decltype(d)>;
  using VI = hn::Vec<decltype(di)>;
  using M = hn::Mask<decltype(d)>;
  const size_t lanes = hn::Lanes(d);
  constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);

  const double* zxs = t.orbit.x.data();
  const double* zys = t.orbit.y.data();
  const double* sxs = t.orbit.sx.data();
  const double* sys = t.orbit.sy.data();
  constexpr bool julia = Julia;
  const size_t width = static_cast<size_t>(t.view.width);
  const size_t samples = static_cast<size_t>(t.wants.samples);
  const size_t total = static_cast<size_t>(rows) * width * samples * samples;
  size_t next = 0;                                           // the next sample, pixel by pixel
  size_t nextRow = static_cast<size_t>(firstRow) * samples;  // sample row and column
  size_t nextColumn = 0;
  size_t nextWithin = 0;  // the sample's place in its pixel

  HWY_ALIGN double dxs[MaxLanes] = {}, dys[MaxLanes] = {}, dcxs[MaxLanes] = {}, dcys[MaxLanes] = {},
                   ns[MaxLanes] = {}, live[MaxLanes] = {};
  HWY_ALIGN int64_t ms[MaxLanes] = {};
  HWY_ALIGN double holds[MaxLanes] = {}, trieds[MaxLanes] = {};
  HWY_ALIGN double fzxs[MaxLanes] = {}, fzys[MaxLanes] = {}, exs[MaxLanes] = {}, eys[MaxLanes] = {};
  // The short-cut's record of each lane (as the scalar loop's Pixel has it), and the lanes
  // rebasing at this turn.
  struct Saved {
    double x = 0, y = 0;
    int64_t count = -1;
    bool stepped = false;
    int64_t rebasings = 0, nextSave = 0;
  } saved[InFlight][MaxLanes];
  HWY_ALIGN double backXs[MaxLanes] = {}, backYs[MaxLanes] = {}, backNs[MaxLanes] = {}, backs[MaxLanes] = {};
  size_t pixelOf[InFlight][MaxLanes];
  size_t busy[InFlight];
  V dx[InFlight], dy[InFlight], dcx[InFlight], dcy[InFlight], n[InFlight];
  VI m[InFlight];
  M alive[InFlight];
  // Lanes waiting where bilinear steps are looked for (deep_tables.h), which the scalar
  // code takes between two looks; and lanes that have had theirs there.
  M hold[InFlight], tried[InFlight];
  V fzx[InFlight], fzy[InFlight], ex[InFlight], ey[InFlight];  // with Extras
  const V eOne = hn::Set(d, Julia ? 0.0 : t.stepDouble);
  const bool skipping = t.skipping;
  const bool cycles = t.cycles;
  const VI first = hn::Set(di, t.table.first);
  const VI everyMask = hn::Set(di, SkipEvery - 1);

  const V four = hn::Set(d, 4.0);
  const V one = hn::Set(d, 1.0);
  const V limit = hn::Set(d, static_cast<double>(t.view.limit));
  const V zero = hn::Zero(d);
  const V zx0 = hn::Set(d, zxs[0]), zy0 = hn::Set(d, zys[0]);
  const VI last = hn::Set(di, t.orbit.last);
  const VI oneI = hn::Set(di, 1);
  const VI zeroI = hn::Zero(di);
  constexpr size_t Idle = ~size_t{0};

  auto take = [&](size_t l, size_t& pixel) {
    if (next == total) {
      pixel = Idle;
      live[l] = 0.0;
      ms[l] = 0;
      return;
    }
    const double ox = offsetXDouble(t, nextRow, nextColumn), oy = offsetYDouble(t, nextRow, nextColumn);
    if (julia) {
      dxs[l] = ox, dys[l] = oy, dcxs[l] = 0.0, dcys[l] = 0.0;
    } else {
      dxs[l] = 0.0, dys[l] = 0.0, dcxs[l] = ox, dcys[l] = oy;
    }
    if constexpr (Extras == FrozenZAndDerivative) exs[l] = julia ? t.stepDouble : 0.0, eys[l] = 0.0;
    ms[l] = 0;
    ns[l] = 1.0;
    live[l] = 1.0;
    trieds[l] = 0.0;
    pixel = next++;
    if (samples == 1) {
      if (++nextColumn == width) nextColumn = 0, ++nextRow;
      return;
    }
    // Sample rows top first within the pixel, each left to right, then the next pixel.
    if (++nextWithin < samples * samples) {
      ++nextColumn;
      if (nextWithin % samples == 0) nextColumn -= samples, ++nextRow;
      return;
    }
    nextWithin = 0;
    nextColumn += 1, nextRow -= samples - 1;
    if (nextColumn == width * samples) nextColumn = 0, nextRow += samples;
  };
  auto load = [&](int j) {
    dx[j] = hn::Load(d, dxs), dy[j] = hn::Load(d, dys);
    dcx[j] = hn::Load(d, dcxs), dcy[j] = hn::Load(d, dcys);
    n[j] = hn::Load(d, ns);
    m[j] = hn::Load(di, ms);
    alive[j] = hn::Gt(hn::Load(d, live), zero);
    tried[j] = hn::Gt(hn::Load(d, trieds), zero);
    hold[j] = hn::FirstN(d, 0);
    if constexpr (Extras != CountsOnly) fzx[j] = zero, fzy[j] = zero;
    if constexpr (Extras == FrozenZAndDerivative) ex[j] = hn::Load(d, exs), ey[j] = hn::Load(d, eys);
    busy[j] = 0;
    for (size_t l = 0; l < lanes; ++l) {
      busy[j] += pixelOf[j][l] != Idle;
      if (ns[l] == 1.0) saved[j][l] = Saved{};  // a new pixel
    }
  };
  // The scalar loop's look at a rebasing, lane by lane; a lane whose count becomes the limit
  // is done.
  auto rebased = [&](int j, M back) {
    hn::Store(dx[j], d, backXs), hn::Store(dy[j], d, backYs), hn::Store(n[j], d, backNs);
    hn::Store(hn::IfThenElseZero(back, one), d, backs);
    for (size_t l = 0; l < lanes; ++l) {
      if (backs[l] == 0.0) continue;
      Saved& rec = saved[j][l];
      const int64_t count = static_cast<int64_t>(backNs[l]);
      if (rec.count >= 0 && backXs[l] == rec.x && backYs[l] == rec.y && count > rec.count) {
        const int64_t ahead = afterCycles(count, count - rec.count, rec.stepped, t.view.limit, t.wants.distance);
        rec.count += ahead - count;
        backNs[l] = static_cast<double>(ahead);
      } else if (++rec.rebasings >= rec.nextSave) {
        rec.x = backXs[l], rec.y = backYs[l], rec.count = count, rec.stepped = false;
        rec.nextSave = rec.rebasings + rec.rebasings / 4 + 1;
      }
    }
    n[j] = hn::Load(d, backNs);
    alive[j] = hn::AndNot(hn::Ge(n[j], limit), alive[j]);
  };

  // The escape test of the lanes near |z| = 2 (deep_tables.h's escapes).
  const V fourBelow = hn::Set(d, 4.0 - NearFour), fourAbove = hn::Set(d, 4.0 + NearFour);
  HWY_ALIGN double nearXs[MaxLanes] = {}, nearYs[MaxLanes] = {}, nearZs[MaxLanes] = {}, nears[MaxLanes] = {},
                   outs[MaxLanes] = {};
  HWY_ALIGN int64_t nearMs[MaxLanes] = {};
  auto exactly = [&](int j, M near, M outside, V zz) {
    hn::Store(dx[j], d, nearXs), hn::Store(dy[j], d, nearYs), hn::Store(zz, d, nearZs);
    hn::Store(m[j], di, nearMs);
    hn::Store(hn::IfThenElseZero(near, one), d, nears);
    hn::Store(hn::IfThenElseZero(outside, one), d, outs);
    for (size_t l = 0; l < lanes; ++l)
      if (nears[l] != 0.0) outs[l] = outsideNearFour(t, nearMs[l], nearZs[l], nearXs[l], nearYs[l]) ? 1.0 : 0.0;
    return hn::Gt(hn::Load(d, outs), zero);
  };

  for (int j = 0; j < InFlight; ++j) {
    for (size_t l = 0; l < lanes; ++l) take(l, pixelOf[j][l]);
    load(j);
  }

  for (;;) {
    for (int s = 0; s < Unroll; ++s) {
      for (int j = 0; j < InFlight; ++j) {
        const V zx = hn::GatherIndex(d, zxs, m[j]);
        const V zy = hn::GatherIndex(d, zys, m[j]);
        const V x = hn::Add(zx, dx[j]), y = hn::Add(zy, dy[j]);
        const V zz = hn::Add(hn::Mul(x, x), hn::Mul(y, y));
        M outside = hn::Gt(zz, four);
        // Lanes near |z| = 2 take the scalar loop's exact test, one at a time (rare).
        const M near = hn::And(alive[j], hn::And(hn::Gt(zz, fourBelow), hn::Le(zz, fourAbove)));
        if (HWY_UNLIKELY(!hn::AllFalse(d, near))) outside = exactly(j, near, outside, zz);
        const M done = hn::Or(outside, hn::Ge(n[j], limit));
        if constexpr (Extras != CountsOnly) {
          const M ending = hn::And(done, alive[j]);
          fzx[j] = hn::IfThenElse(ending, x, fzx[j]), fzy[j] = hn::IfThenElse(ending, y, fzy[j]);
        }
        alive[j] = hn::AndNot(done, alive[j]);
        // z - Z_0: z itself for a Mandelbrot picture, whose Z_0 is 0.
        V rx = x, ry = y, rr = zz;
        if (Julia) {
          rx = hn::Add(hn::GatherIndex(d, sxs, m[j]), dx[j]);
          ry = hn::Add(hn::GatherIndex(d, sys, m[j]), dy[j]);
          rr = hn::Add(hn::Mul(rx, rx), hn::Mul(ry, ry));
        }
        const M nearer = hn::Lt(rr, hn::Add(hn::Mul(dx[j], dx[j]), hn::Mul(dy[j], dy[j])));
        const M rebase = hn::Or(hn::RebindMask(d, hn::Eq(m[j], last)), nearer);
        dx[j] = hn::IfThenElse(rebase, rx, dx[j]);
        dy[j] = hn::IfThenElse(rebase, ry, dy[j]);
        const V bx = hn::IfThenElse(rebase, zx0, zx), by = hn::IfThenElse(rebase, zy0, zy);
        const VI mi = hn::IfThenElse(hn::RebindMask(di, rebase), zeroI, m[j]);
        if (cycles) {
          const M back = hn::And(rebase, alive[j]);
          if (!hn::AllFalse(d, back)) rebased(j, back);
        }
        const V ax = hn::Add(hn::Add(bx, bx), dx[j]), ay = hn::Add(hn::Add(by, by), dy[j]);
        const V nx = hn::Add(hn::Sub(hn::Mul(ax, dx[j]), hn::Mul(ay, dy[j])), dcx[j]);
        const V ny = hn::Add(hn::Add(hn::Mul(ax, dy[j]), hn::Mul(ay, dx[j])), dcy[j]);
        // A lane where steps are looked for that has not had its look there waits, as it
        // is, for the next look; every other live lane makes its update.
        M stepping = alive[j];
        if (skipping) {
          // first is 0 or 1: m - first is a multiple of SkipEvery where m's low bits are first.
          const VI phase = hn::And(mi, everyMask);
          hold[j] = hn::AndNot(tried[j], hn::And(alive[j], hn::RebindMask(d, hn::Eq(phase, first))));
          stepping = hn::AndNot(hold[j], alive[j]);
          tried[j] = hn::AndNot(stepping, tried[j]);
          dx[j] = hn::IfThenElse(hold[j], dx[j], nx);
          dy[j] = hn::IfThenElse(hold[j], dy[j], ny);
        } else {
          dx[j] = nx, dy[j] = ny;
        }
        if constexpr (Extras == FrozenZAndDerivative) {
          // E <- 2 z E + step from the z the escape test saw.
          const V u = hn::Sub(hn::Mul(x, ex[j]), hn::Mul(y, ey[j]));
          const V v = hn::Add(hn::Mul(x, ey[j]), hn::Mul(y, ex[j]));
          ex[j] = hn::IfThenElse(stepping, hn::Add(hn::Add(u, u), eOne), ex[j]);
          ey[j] = hn::IfThenElse(stepping, hn::Add(v, v), ey[j]);
        }
        // A finished lane's index stays where it is, inside the reference.
        m[j] = hn::Add(mi, hn::IfThenElseZero(hn::RebindMask(di, stepping), oneI));
        n[j] = hn::Add(n[j], hn::IfThenElseZero(stepping, one));
      }
    }
    bool working = false;
    for (int j = 0; j < InFlight; ++j) {
      if (hn::CountTrue(d, alive[j]) != busy[j] || (skipping && !hn::AllFalse(d, hold[j]))) {
        hn::Store(dx[j], d, dxs), hn::Store(dy[j], d, dys);
        hn::Store(dcx[j], d, dcxs), hn::Store(dcy[j], d, dcys);
        hn::Store(n[j], d, ns);
        hn::Store(m[j], di, ms);
        hn::Store(hn::IfThenElseZero(alive[j], one), d, live);
        hn::Store(hn::IfThenElseZero(hold[j], one), d, holds);
        hn::Store(hn::IfThenElseZero(tried[j], one), d, trieds);
        if constexpr (Extras != CountsOnly) hn::Store(fzx[j], d, fzxs), hn::Store(fzy[j], d, fzys);
        if constexpr (Extras == FrozenZAndDerivative) hn::Store(ex[j], d, exs), hn::Store(ey[j], d, eys);
        for (size_t l = 0; l < lanes; ++l) {
          if (holds[l] == 0.0) continue;
          int64_t count = static_cast<int64_t>(ns[l]);
          const bool derivative = Extras == FrozenZAndDerivative;
          // Where no step holds, the lane makes its update at the next turn.
          if (bilinearSteps(t, dxs[l], dys[l], dcxs[l], dcys[l], ms[l], count,
                            derivative ? &exs[l] : nullptr, derivative ? &eys[l] : nullptr))
            saved[j][l].stepped = true;
          else
            trieds[l] = 1.0;
          ns[l] = static_cast<double>(count);
        }
        for (size_t l = 0; l < lanes; ++l) {
          if (pixelOf[j][l] == Idle || live[l] != 0.0) continue;
          const size_t i = pixelOf[j][l];
          out.counts[i] = static_cast<uint32_t>(ns[l]);
          if constexpr (Extras != CountsOnly) {
            EscapeState s;
            s.zx = fzxs[l], s.zy = fzys[l], s.dx = exs[l], s.dy = eys[l];
            s.count = static_cast<uint32_t>(ns[l]);
            // The sample's row and column among the samples (deep_tables.h's offsets).
            const size_t pixel = i / (samples * samples), within = i % (samples * samples);
            const size_t r = (static_cast<size_t>(firstRow) + pixel / width) * samples + within / samples;
            const size_t k = (pixel % width) * samples + within % samples;
            finishDeep(t, s, static_cast<int32_t>(r), static_cast<int32_t>(k), out, i);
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

template <bool Julia>
void rowsOf(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  if (out.distance != nullptr)
    countRows<Julia, FrozenZAndDerivative>(t, firstRow, rows, out);
  else if (out.smooth != nullptr)
    countRows<Julia, FrozenZ>(t, firstRow, rows, out);
  else
    countRows<Julia, CountsOnly>(t, firstRow, rows, out);
}

void countRowsHere(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  if (t.view.julia)
    rowsOf<true>(t, firstRow, rows, out);
  else
    rowsOf<false>(t, firstRow, rows, out);
}

}  // namespace HWY_NAMESPACE
}  // namespace kelp_deep
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kelp_deep {
HWY_EXPORT(countRowsHere);
}  // namespace kelp_deep

void simdDeepRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  HWY_DYNAMIC_DISPATCH(kelp_deep::countRowsHere)(t, firstRow, rows, out);
}
#endif
