// The deep kernel's loop across vector lanes, compiled for every instruction set Highway
// knows here and chosen at run time. Each lane runs the scalar loop's operations in its
// order (escape test, limit test, rebasing, then the update), with no fused multiply-add,
// so every count equals the scalar loop's. A lane whose pixel is done takes the next one at
// once and stops counting. Most updates are plain (no escape, no rebasing, no step looked
// for): those go in blocks whose state stays in registers, with one look at the lanes a
// block, and a block where anything else happens is made again update by update.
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

// Three vectors in flight hide the loads' and multiplies' latency (measured: faster than two).
constexpr int InFlight = 3;
constexpr int Unroll = 4;

// The reference's values of a block of updates, Z[at_l + s] for s < Unroll in lane l, in
// `of[s]`: on AVX2 one 32-byte load a lane and a transpose, where the gathers cost more.
template <class D>
void blockOf(D d, const double* z, hn::Vec<hn::RebindToSigned<D>> at, hn::Vec<D> (&of)[Unroll]) {
#if HWY_TARGET == HWY_AVX2
  static_assert(Unroll == 4, "a 4 by 4 transpose");
  HWY_ALIGN int64_t a[4];
  hn::Store(at, hn::RebindToSigned<D>(), a);
  const auto r0 = hn::LoadU(d, z + a[0]), r1 = hn::LoadU(d, z + a[1]);
  const auto r2 = hn::LoadU(d, z + a[2]), r3 = hn::LoadU(d, z + a[3]);
  const auto t0 = hn::InterleaveLower(d, r0, r1), t1 = hn::InterleaveUpper(d, r0, r1);
  const auto t2 = hn::InterleaveLower(d, r2, r3), t3 = hn::InterleaveUpper(d, r2, r3);
  of[0] = hn::ConcatLowerLower(d, t2, t0), of[1] = hn::ConcatLowerLower(d, t3, t1);
  of[2] = hn::ConcatUpperUpper(d, t2, t0), of[3] = hn::ConcatUpperUpper(d, t3, t1);
#else
  for (int s = 0; s < Unroll; ++s) of[s] = hn::GatherIndex(d, z + s, at);
#endif
}

// What the ended lanes hold beyond the count: nothing, z (for the smooth count), or z and E
// (for the distance).
enum Extra { CountsOnly = 0, FrozenZ = 1, FrozenZAndDerivative = 2 };

// With Exponents (a picture past doubles, without the distance) a lane carries a pixel while
// its difference is in doubles' range, as the scalar loop carries it in doubles: the scalar
// loop takes it wherever that loop would go over to exponents, and gives it back.
template <bool Julia, int Extras, bool Exponents>
void countRows(const DeepTables& t, int32_t firstRow, int32_t rows, const KernelRows& out) {
  static_assert(!Exponents || Extras != FrozenZAndDerivative, "the scaled derivative is below doubles");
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
  // A difference saved with exponents (exponents, in fx and fy) is not compared in doubles,
  // and goes back to the scalar loop as it was.
  struct Saved {
    double x = 0, y = 0;
    int64_t count = -1;
    bool stepped = false;
    int64_t rebasings = 0, nextSave = 0;
    FloatExp fx, fy;
    bool exponents = false;
  } saved[InFlight][MaxLanes];
  HWY_ALIGN double aways[MaxLanes] = {};
  HWY_ALIGN double backXs[MaxLanes] = {}, backYs[MaxLanes] = {}, backNs[MaxLanes] = {}, backs[MaxLanes] = {};
  size_t pixelOf[InFlight][MaxLanes];
  size_t busy[InFlight];
  V dx[InFlight], dy[InFlight], dcx[InFlight], dcy[InFlight], n[InFlight];
  VI m[InFlight];
  M alive[InFlight];
  // With Exponents, lanes whose difference has gone below doubles, for the scalar loop.
  M away[InFlight];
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

  // The sample's row and column among the samples (deep_tables.h's offsets), of out's index i.
  auto placeOf = [&](size_t i, int32_t& r, int32_t& k) {
    const size_t pixel = i / (samples * samples), within = i % (samples * samples);
    r = static_cast<int32_t>((static_cast<size_t>(firstRow) + pixel / width) * samples + within / samples);
    k = static_cast<int32_t>((pixel % width) * samples + within % samples);
  };
  // A lane's state in doubles from the scalar loop's.
  auto fromPixel = [&](int j, size_t l, const DeepPixel& p) {
    dxs[l] = p.ddx, dys[l] = p.ddy, dcxs[l] = p.ddcx, dcys[l] = p.ddcy;
    ms[l] = p.m;
    ns[l] = static_cast<double>(p.count);
    live[l] = 1.0;
    trieds[l] = 0.0;
    Saved& rec = saved[j][l];
    rec.count = p.savedCount, rec.stepped = p.stepped, rec.rebasings = p.rebasings, rec.nextSave = p.nextSave;
    rec.exponents = p.savedExponents, rec.fx = p.savedX, rec.fy = p.savedY;
    rec.x = toDouble(p.savedX), rec.y = toDouble(p.savedY);
  };
  auto take = [&](int j, size_t l) {
    size_t& pixel = pixelOf[j][l];
    for (;;) {
      if (next == total) {
        pixel = Idle;
        live[l] = 0.0;
        ms[l] = 0;
        return;
      }
      const size_t r = nextRow, k = nextColumn;
      pixel = next++;
      if (samples == 1) {
        if (++nextColumn == width) nextColumn = 0, ++nextRow;
      } else if (++nextWithin < samples * samples) {
        // Sample rows top first within the pixel, each left to right, then the next pixel.
        ++nextColumn;
        if (nextWithin % samples == 0) nextColumn -= samples, ++nextRow;
      } else {
        nextWithin = 0;
        nextColumn += 1, nextRow -= samples - 1;
        if (nextColumn == width * samples) nextColumn = 0, nextRow += samples;
      }
      if constexpr (Exponents) {
        DeepPixel p;
        const auto sr = static_cast<int32_t>(r), sk = static_cast<int32_t>(k);
        if (startDeepPixel(t, sr, sk, p)) {
          deepPixelResults(t, p, sr, sk, out, pixel);
          continue;
        }
        fromPixel(j, l, p);
        return;
      }
      const double ox = offsetXDouble(t, r, k), oy = offsetYDouble(t, r, k);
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
      saved[j][l] = Saved{};
      return;
    }
  };
  // The scalar loop's turn for a lane that went away: its count, or its state back in doubles.
  auto awayTurn = [&](int j, size_t l) {
    const Saved& rec = saved[j][l];
    DeepPixel p;
    int32_t r = 0, k = 0;
    placeOf(pixelOf[j][l], r, k);
    const auto sr = static_cast<size_t>(r), sk = static_cast<size_t>(k);
    p.ddx = dxs[l], p.ddy = dys[l], p.dx = toFloatExp(dxs[l]), p.dy = toFloatExp(dys[l]);
    p.ddcx = dcxs[l], p.ddcy = dcys[l];
    if (!julia) p.dcx = offsetX(t, sr, sk), p.dcy = offsetY(t, sr, sk);
    p.m = ms[l], p.count = static_cast<int64_t>(ns[l]);
    p.savedCount = rec.count, p.stepped = rec.stepped, p.rebasings = rec.rebasings, p.nextSave = rec.nextSave;
    p.savedExponents = rec.exponents;
    p.savedX = rec.exponents ? rec.fx : toFloatExp(rec.x), p.savedY = rec.exponents ? rec.fy : toFloatExp(rec.y);
    if (smallDeepPixel(t, p)) {
      deepPixelResults(t, p, r, k, out, pixelOf[j][l]);
      take(j, l);
    } else {
      fromPixel(j, l, p);
    }
  };
  auto load = [&](int j) {
    dx[j] = hn::Load(d, dxs), dy[j] = hn::Load(d, dys);
    dcx[j] = hn::Load(d, dcxs), dcy[j] = hn::Load(d, dcys);
    n[j] = hn::Load(d, ns);
    m[j] = hn::Load(di, ms);
    alive[j] = hn::Gt(hn::Load(d, live), zero);
    tried[j] = hn::Gt(hn::Load(d, trieds), zero);
    hold[j] = hn::FirstN(d, 0);
    away[j] = hn::FirstN(d, 0);
    if constexpr (Extras != CountsOnly) fzx[j] = zero, fzy[j] = zero;
    if constexpr (Extras == FrozenZAndDerivative) ex[j] = hn::Load(d, exs), ey[j] = hn::Load(d, eys);
    busy[j] = 0;
    for (size_t l = 0; l < lanes; ++l) busy[j] += pixelOf[j][l] != Idle;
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
      if (rec.count >= 0 && !rec.exponents && backXs[l] == rec.x && backYs[l] == rec.y && count > rec.count) {
        const int64_t ahead = afterCycles(count, count - rec.count, rec.stepped, t.view.limit, t.wants.distance);
        rec.count += ahead - count;
        backNs[l] = static_cast<double>(ahead);
      } else if (++rec.rebasings >= rec.nextSave) {
        rec.x = backXs[l], rec.y = backYs[l], rec.count = count, rec.stepped = false, rec.exponents = false;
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

  // With Exponents: the lanes of `where` whose difference is below doubles go away, where the
  // scalar loop goes over to exponents (after a rebasing and after an update).
  const V intoExponents = hn::Set(d, IntoExponents);
  auto tooSmall = [&](V x, V y) {
    return hn::And(hn::Lt(hn::Abs(x), intoExponents), hn::Lt(hn::Abs(y), intoExponents));
  };
  auto leave = [&](int j, M where) {
    const M small = hn::And(where, tooSmall(dx[j], dy[j]));
    alive[j] = hn::AndNot(small, alive[j]);
    away[j] = hn::Or(away[j], small);
  };

  for (int j = 0; j < InFlight; ++j) {
    for (size_t l = 0; l < lanes; ++l) take(j, l);
    load(j);
  }

  // Blocks of Unroll updates made without a look at the lanes: where no live lane can reach
  // the limit, the reference's last index or a place where steps are looked for within the
  // block (known at its start), a block that neither comes near |z| = 2 nor meets the
  // rebasing condition at any update is exactly the scalar loop's plain updates. A block
  // where either shows in any lane is made again from its start, one update at a time.
  // bound: the first index a lane's block may not reach (past its updates' indices).
  VI bound[InFlight];
  const VI unrollI = hn::Set(di, Unroll);
  const V unrollD = hn::Set(d, static_cast<double>(Unroll));
  const VI never = hn::Set(di, INT64_MAX);
  const VI everyI = hn::Set(di, SkipEvery);
  auto boundOf = [&](int j) {
    VI b = last;
    if (skipping) {
      // The next place where steps are looked for: this one unless its look was had.
      const VI phase = hn::And(hn::Sub(m[j], first), everyMask);
      const M here = hn::AndNot(tried[j], hn::RebindMask(d, hn::Eq(phase, zeroI)));
      const VI look = hn::Add(hn::Sub(m[j], phase), hn::IfThenElse(hn::RebindMask(di, here), zeroI, everyI));
      b = hn::IfThenElse(hn::Lt(look, b), look, b);
    }
    bound[j] = hn::IfThenElse(hn::RebindMask(di, alive[j]), b, never);
  };
  auto plainBlocks = [&] {
    for (int j = 0; j < InFlight; ++j) boundOf(j);
    for (;;) {
      bool clear = true, any = false;
      for (int j = 0; j < InFlight; ++j) {
        any = any || !hn::AllFalse(d, alive[j]);
        const M over = hn::And(alive[j], hn::Gt(hn::Add(n[j], unrollD), limit));
        clear = clear && hn::AllFalse(di, hn::Gt(hn::Add(m[j], unrollI), bound[j])) && hn::AllFalse(d, over);
      }
      // Some lane goes on (else the rows are done), so the reference holds a block.
      if (!clear || !any) return;
      V bdx[InFlight], bdy[InFlight], bex[InFlight], bey[InFlight];
      M event[InFlight];
      // The block's values of the reference; an ended lane reads the start's, which is there.
      V bzx[InFlight][Unroll], bzy[InFlight][Unroll], bsx[InFlight][Unroll], bsy[InFlight][Unroll];
      for (int j = 0; j < InFlight; ++j) {
        const VI at = hn::IfThenElseZero(hn::RebindMask(di, alive[j]), m[j]);
        blockOf(d, zxs, at, bzx[j]), blockOf(d, zys, at, bzy[j]);
        if (Julia) blockOf(d, sxs, at, bsx[j]), blockOf(d, sys, at, bsy[j]);
        bdx[j] = dx[j], bdy[j] = dy[j];
        if constexpr (Extras == FrozenZAndDerivative) bex[j] = ex[j], bey[j] = ey[j];
        event[j] = hn::FirstN(d, 0);
      }
      for (int s = 0; s < Unroll; ++s) {
        for (int j = 0; j < InFlight; ++j) {
          const V zx = bzx[j][s], zy = bzy[j][s];
          const V x = hn::Add(zx, dx[j]), y = hn::Add(zy, dy[j]);
          const V zz = hn::Add(hn::Mul(x, x), hn::Mul(y, y));
          V rr = zz;
          if (Julia) {
            const V rx = hn::Add(bsx[j][s], dx[j]);
            const V ry = hn::Add(bsy[j][s], dy[j]);
            rr = hn::Add(hn::Mul(rx, rx), hn::Mul(ry, ry));
          }
          const V dd = hn::Add(hn::Mul(dx[j], dx[j]), hn::Mul(dy[j], dy[j]));
          // A NaN meets neither test, as in the scalar loop, which then updates as here.
          event[j] = hn::Or(event[j], hn::Or(hn::Gt(zz, fourBelow), hn::Lt(rr, dd)));
          if constexpr (Extras == FrozenZAndDerivative) {
            const V u = hn::Sub(hn::Mul(x, ex[j]), hn::Mul(y, ey[j]));
            const V v = hn::Add(hn::Mul(x, ey[j]), hn::Mul(y, ex[j]));
            ex[j] = hn::Add(hn::Add(u, u), eOne), ey[j] = hn::Add(v, v);
          }
          const V ax = hn::Add(hn::Add(zx, zx), dx[j]), ay = hn::Add(hn::Add(zy, zy), dy[j]);
          const V nx = hn::Add(hn::Sub(hn::Mul(ax, dx[j]), hn::Mul(ay, dy[j])), dcx[j]);
          dy[j] = hn::Add(hn::Add(hn::Mul(ax, dy[j]), hn::Mul(ay, dx[j])), dcy[j]);
          dx[j] = nx;
          if (Exponents) event[j] = hn::Or(event[j], tooSmall(dx[j], dy[j]));
        }
      }
      bool met = false;
      for (int j = 0; j < InFlight; ++j) met = met || !hn::AllFalse(d, hn::And(alive[j], event[j]));
      if (met) {
        for (int j = 0; j < InFlight; ++j) {
          dx[j] = bdx[j], dy[j] = bdy[j];
          if constexpr (Extras == FrozenZAndDerivative) ex[j] = bex[j], ey[j] = bey[j];
        }
        return;
      }
      for (int j = 0; j < InFlight; ++j) {
        m[j] = hn::Add(m[j], hn::IfThenElseZero(hn::RebindMask(di, alive[j]), unrollI));
        n[j] = hn::Add(n[j], hn::IfThenElseZero(alive[j], unrollD));
        tried[j] = hn::AndNot(alive[j], tried[j]);  // had its look, and has moved on
      }
    }
  };

  for (;;) {
    plainBlocks();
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
        M rebase = hn::Or(hn::RebindMask(d, hn::Eq(m[j], last)), nearer);
        if (Exponents) rebase = hn::And(alive[j], rebase);  // a lane away keeps its state
        dx[j] = hn::IfThenElse(rebase, rx, dx[j]);
        dy[j] = hn::IfThenElse(rebase, ry, dy[j]);
        const V bx = hn::IfThenElse(rebase, zx0, zx), by = hn::IfThenElse(rebase, zy0, zy);
        const VI mi = hn::IfThenElse(hn::RebindMask(di, rebase), zeroI, m[j]);
        if (cycles) {
          const M back = hn::And(rebase, alive[j]);
          if (!hn::AllFalse(d, back)) rebased(j, back);
        }
        if (Exponents) leave(j, hn::And(rebase, alive[j]));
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
          const M keep = Exponents ? hn::Or(hold[j], away[j]) : hold[j];
          dx[j] = hn::IfThenElse(keep, dx[j], nx);
          dy[j] = hn::IfThenElse(keep, dy[j], ny);
        } else if (Exponents) {
          dx[j] = hn::IfThenElse(away[j], dx[j], nx);
          dy[j] = hn::IfThenElse(away[j], dy[j], ny);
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
        if (Exponents) leave(j, stepping);
      }
    }
    bool working = false;
    for (int j = 0; j < InFlight; ++j) {
      // (A lane away is busy and not alive.)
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
        if constexpr (Exponents) {
          hn::Store(hn::IfThenElseZero(away[j], one), d, aways);
          for (size_t l = 0; l < lanes; ++l)
            if (aways[l] != 0.0) awayTurn(j, l);
        }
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
            int32_t r = 0, k = 0;
            placeOf(i, r, k);
            finishDeep(t, s, r, k, out, i);
          }
          take(j, l);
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
    countRows<Julia, FrozenZAndDerivative, false>(t, firstRow, rows, out);
  else if (out.smooth != nullptr)
    t.exponents ? countRows<Julia, FrozenZ, true>(t, firstRow, rows, out)
                : countRows<Julia, FrozenZ, false>(t, firstRow, rows, out);
  else
    t.exponents ? countRows<Julia, CountsOnly, true>(t, firstRow, rows, out)
                : countRows<Julia, CountsOnly, false>(t, firstRow, rows, out);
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
