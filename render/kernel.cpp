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
#include "render/exactmath.h"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <utility>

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

// For each set of free lanes (lane l at bit l, up to eight lanes), each lane's rank among
// them: how many free lanes come before it.
struct FreeLaneRanks {
  alignas(64) int64_t of[256][8];
};
constexpr FreeLaneRanks freeLaneRanks() {
  FreeLaneRanks ranks{};
  for (int mask = 0; mask < 256; ++mask)
    for (int lane = 0, before = 0; lane < 8; ++lane) {
      ranks.of[mask][lane] = before;
      before += (mask >> lane) & 1;
    }
  return ranks;
}
inline constexpr FreeLaneRanks LaneRanks = freeLaneRanks();
#endif

HWY_BEFORE_NAMESPACE();
namespace kelp_render {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The arithmetic of render/formula.h's updates across lanes.
template <class D>
struct LaneArith {
  using T = hn::Vec<D>;
  static T add(T a, T b) { return hn::Add(a, b); }
  static T sub(T a, T b) { return hn::Sub(a, b); }
  static T mul(T a, T b) { return hn::Mul(a, b); }
  static T abs(T a) { return hn::Abs(a); }
  static T neg(T a) { return hn::Neg(a); }
  static T flip(T s, T b) { return hn::IfThenElse(hn::Lt(s, hn::Zero(D())), hn::Neg(b), b); }
};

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

// gridLog2 of render/exactmath.h across lanes, the same operations in the same order, for
// lanes holding a normal finite value above 0 (the caller keeps the others off it).
template <class D>
hn::Vec<D> gridLog2Lanes(D d, hn::Vec<D> x) {
  using namespace exactmath_detail;
  const hn::RebindToSigned<D> di;
  const hn::RebindToUnsigned<D> du;
  constexpr int64_t FractionBits = 52 - GridBits;
  const auto bits = hn::BitCast(du, x);
  // Signed from here: Highway's conversion of unsigned integers uses a fused multiply-add.
  const auto exponent = hn::ConvertTo(d, hn::Sub(hn::BitCast(di, hn::ShiftRight<52>(bits)), hn::Set(di, 1023)));
  const auto fraction = hn::BitCast(di, hn::And(bits, hn::Set(du, (uint64_t{1} << 52) - 1)));
  const auto index = hn::BitCast(di, hn::ShiftRight<FractionBits>(hn::BitCast(du, fraction)));
  const auto f = hn::Mul(hn::ConvertTo(d, hn::And(fraction, hn::Set(di, (int64_t{1} << FractionBits) - 1))),
                         hn::Set(d, 1.0 / static_cast<double>(uint64_t{1} << FractionBits)));
#if HWY_TARGET == HWY_AVX2
  // An entry and the next are side by side: one 16-byte load a lane, where a gather of
  // each costs more on some processors.
  HWY_ALIGN int64_t at[4];
  hn::Store(index, di, at);
  const hn::Full128<double> d2;
  const auto p0 = hn::LoadU(d2, Log2Table.at + at[0]), p1 = hn::LoadU(d2, Log2Table.at + at[1]);
  const auto p2 = hn::LoadU(d2, Log2Table.at + at[2]), p3 = hn::LoadU(d2, Log2Table.at + at[3]);
  const auto lo = hn::Combine(d, p2, p0), hi = hn::Combine(d, p3, p1);
  const auto a = hn::InterleaveLower(d, lo, hi), b = hn::InterleaveUpper(d, lo, hi);
#else
  const auto a = hn::GatherIndex(d, Log2Table.at, index);
  const auto b = hn::GatherIndex(d, Log2Table.at + 1, index);
#endif
  return hn::Add(exponent, hn::Add(a, hn::Mul(hn::Sub(b, a), f)));
}

// Samples that escaped, waiting for their finishing steps: those are made a vector of
// samples at a time once enough have gathered, outside the loop that finds the escapes,
// whose lanes would otherwise wait on the slowest one's finishing steps and logarithms.
constexpr size_t PendingCapacity = 256;
struct Pending {
  HWY_ALIGN double zx[PendingCapacity], zy[PendingCapacity], dx[PendingCapacity], dy[PendingCapacity];
  HWY_ALIGN double ex[PendingCapacity], ey[PendingCapacity];  // a Jacobian's second column
  HWY_ALIGN double cx[PendingCapacity], cy[PendingCapacity], count[PendingCapacity];
  HWY_ALIGN double smooth[PendingCapacity], distance[PendingCapacity];
  HWY_ALIGN uint64_t sample[PendingCapacity];
  size_t size = 0;
};

// finishEscape of render/escape.h for every pending sample, lanes side by side, into out;
// empties pending. Each pending z (and dz) is as it was at the start of the block of
// updates in which the sample escaped: the loop's own steps take it on to the escape test
// that ended the loop, and the finishing steps from there, in one run of steps in which
// each lane is at the one or the other. Two vectors go side by side, as in the loop.
template <bool Julia, bool Derivative, FormulaKind F = FormulaKind::Mandelbrot>
void finishPending(Pending& p, const RowsTask& task) {
  const hn::ScalableTag<double> d;
  using V = hn::Vec<decltype(d)>;
  using M = hn::Mask<decltype(d)>;
  const size_t lanes = hn::Lanes(d);
  const size_t used = p.size;
  const size_t group = InFlight * lanes;
  // A sample's plain steps to its escape, then finishEscape.
  auto plainly = [&](size_t l) {
    EscapeState state;
    state.zx = p.zx[l], state.zy = p.zy[l];
    if (Derivative) state.dx = p.dx[l], state.dy = p.dy[l], state.ex = p.ex[l], state.ey = p.ey[l];
    state.count = static_cast<uint32_t>(p.count[l]);
    while (!(state.zx * state.zx + state.zy * state.zy > 4.0)) {
      if (Derivative) {
        escapeStep(state, p.cx[l], p.cy[l], Julia, task.view->formula);
      } else {
        const double xx = state.zx * state.zx, yy = state.zy * state.zy;
        formulaUpdate<F>(DoubleArith{}, state.zx, state.zy, xx, yy, p.cx[l], p.cy[l], task.view->formula.power);
      }
    }
    float smooth = 0.0f, distance = 0.0f;
    finishEscape(state, p.cx[l], p.cy[l], task.view->limit, Julia, task.step, &smooth,
                 Derivative ? &distance : nullptr, task.view->formula);
    p.smooth[l] = smooth, p.distance[l] = distance;
  };
  if constexpr (Derivative && F != FormulaKind::Mandelbrot) {
    // Another formula's derivative and distance: one sample at a time (escaped samples are
    // few beside the updates that found them).
    for (size_t l = 0; l < used; ++l) plainly(l);
  } else {
  // The last vectors' spare lanes hold a sample already past the radius, never written.
  for (size_t i = used; i % group != 0; ++i)
    p.zx[i] = 1e10, p.zy[i] = p.dx[i] = p.dy[i] = p.cx[i] = p.cy[i] = 0.0, p.count[i] = 1.0;
  const V one = hn::Set(d, 1.0), half = hn::Set(d, 0.5);
  const V dOne = Julia ? hn::Zero(d) : one;
  const V radius = hn::Set(d, FinishRadiusSquared), four = hn::Set(d, 4.0);
  const V lastFinishStep = hn::Set(d, static_cast<double>(MaxFinishSteps - 1));
  const V smallestNormal = hn::Set(d, 2.2250738585072014e-308), largest = hn::Set(d, 1.7976931348623157e308);
  for (size_t i = 0; i < used; i += group) {
    V zx[InFlight], zy[InFlight], dx[InFlight], dy[InFlight], cx[InFlight], cy[InFlight], k[InFlight];
    M escaped[InFlight];
    for (int j = 0; j < InFlight; ++j) {
      const size_t at = i + static_cast<size_t>(j) * lanes;
      zx[j] = hn::Load(d, p.zx + at), zy[j] = hn::Load(d, p.zy + at);
      dx[j] = Derivative ? hn::Load(d, p.dx + at) : zx[j], dy[j] = Derivative ? hn::Load(d, p.dy + at) : zy[j];
      cx[j] = hn::Load(d, p.cx + at), cy[j] = hn::Load(d, p.cy + at);
      k[j] = hn::Zero(d);
      escaped[j] = hn::FirstN(d, 0);
    }
    // At most Unroll - 1 of the loop's steps and MaxFinishSteps finishing steps a lane.
    for (int s = 0; s < Unroll + MaxFinishSteps; ++s) {
      M go[InFlight];
      bool any = false;
      for (int j = 0; j < InFlight; ++j) {
        const V xx = hn::Mul(zx[j], zx[j]), yy = hn::Mul(zy[j], zy[j]);
        const V r2 = hn::Add(xx, yy);
        escaped[j] = hn::Or(escaped[j], hn::Gt(r2, four));
        // Before the escape the loop's test; from it on the finishing steps', k counting them.
        go[j] = hn::Or(hn::Not(escaped[j]), hn::And(hn::Le(r2, radius), hn::Le(k[j], lastFinishStep)));
        any = any || !hn::AllFalse(d, go[j]);
        if (Derivative) {
          const V t = hn::Sub(hn::Mul(zx[j], dx[j]), hn::Mul(zy[j], dy[j]));
          const V u = hn::Add(hn::Mul(zx[j], dy[j]), hn::Mul(zy[j], dx[j]));
          dx[j] = hn::IfThenElse(go[j], hn::Add(hn::Add(t, t), dOne), dx[j]);
          dy[j] = hn::IfThenElse(go[j], hn::Add(u, u), dy[j]);
        }
        V newX = zx[j], newY = zy[j];
        formulaUpdate<F>(LaneArith<decltype(d)>{}, newX, newY, xx, yy, cx[j], cy[j], task.view->formula.power);
        zx[j] = hn::IfThenElse(go[j], newX, zx[j]), zy[j] = hn::IfThenElse(go[j], newY, zy[j]);
        k[j] = hn::Add(k[j], hn::IfThenElseZero(hn::And(go[j], escaped[j]), one));
      }
      if (!any) break;
    }
    for (int j = 0; j < InFlight; ++j) {
      const size_t at = i + static_cast<size_t>(j) * lanes;
      const V r2 = hn::Add(hn::Mul(zx[j], zx[j]), hn::Mul(zy[j], zy[j]));
      if (!hn::AllTrue(d, hn::And(hn::Ge(r2, smallestNormal), hn::Le(r2, largest)))) {
        // An overflow or an underflow: the plain steps, whose logarithm knows those.
        for (size_t l = at; l < std::min(at + lanes, used); ++l) plainly(l);
        continue;
      }
      const V log2Radius = hn::Mul(half, gridLog2Lanes(d, r2));
      const V count = hn::Load(d, p.count + at);
      // Where the finishing steps ran out inside, the count itself (its logarithm unused).
      const M outside = hn::Gt(log2Radius, one);
      V logLog = gridLog2Lanes(d, hn::IfThenElse(outside, log2Radius, half));
      if constexpr (F != FormulaKind::Mandelbrot) logLog = hn::Div(logLog, hn::Set(d, log2OfPower(task.view->formula)));
      const V nu = hn::IfThenElse(outside, hn::Sub(hn::Add(count, k[j]), logLog), count);
      hn::Store(nu, d, p.smooth + at);
      if (Derivative) {
        const V dz = hn::Sqrt(hn::Add(hn::Mul(dx[j], dx[j]), hn::Mul(dy[j], dy[j])));
        const V distance = hn::Div(
            hn::Div(hn::Mul(hn::Sqrt(r2), hn::Mul(log2Radius, hn::Set(d, 0.69314718055994531))), dz),
            hn::Set(d, task.step));
        hn::Store(distance, d, p.distance + at);
      }
    }
  }
  }
  for (size_t l = 0; l < used; ++l) {
    const auto sample = static_cast<size_t>(p.sample[l]);
    if (task.out->smooth != nullptr) task.out->smooth[sample] = static_cast<float>(p.smooth[l]);
    if (Derivative) {
      const double distance = p.distance[l];
      // As finishEscape: an overflowing derivative (a pixel on a filament) is on the set.
      task.out->distance[sample] = distance >= 0.0 && distance < 1e30 ? static_cast<float>(distance) : 0.0f;
    }
  }
  p.size = 0;
}

template <bool Julia, bool Cycles, int Extras, FormulaKind F = FormulaKind::Mandelbrot>
void countRows(const RowsTask& task) {
  const hn::ScalableTag<double> d;
  using V = hn::Vec<decltype(d)>;
  using M = hn::Mask<decltype(d)>;
  const size_t lanes = hn::Lanes(d);
  // Finished lanes wait for others before they are refilled: a refill costs more than a
  // few lanes idling for a block or two.
  const size_t harvestAt = std::max<size_t>(1, lanes / 2);
  constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);
  constexpr bool Derivative = Extras == FrozenZAndDerivative;

  const RenderView& view = *task.view;
  const RenderPoints& points = *task.points;
  const double* rowX = points.rowX.data();
  const double* columnY = points.columnY.data();
  const double* rowY = points.rowY.data();
  const double* columnX = points.columnX.data();
  // Unturned, a row's real part and a column's imaginary parts; else any of the four parts.
  const bool unturned = points.rowY.empty() && points.columnX.empty();
  const size_t width = static_cast<size_t>(view.width);
  const size_t samples = static_cast<size_t>(task.samples);
  const size_t total = static_cast<size_t>(task.rows) * width * samples * samples;
  size_t next = 0;  // the next sample to hand to a lane, pixel by pixel
  // The pixel (and the sample within it) that comes next: to hand out with one sample a
  // pixel, to lay out ahead with more.
  size_t nextRow = static_cast<size_t>(task.firstRow);
  size_t nextColumn = 0;
  size_t nextSampleRow = 0, nextSampleColumn = 0;  // within the pixel

  // Only the new samples' points and the finished samples' counts pass through memory: the
  // rest of a lane's state stays in its vectors, and a refill blends the new start into them.
  HWY_ALIGN double xs[MaxLanes] = {}, ys[MaxLanes] = {}, ns[MaxLanes] = {};
  uint8_t maskBytes[MaxLanes / 8 + 8] = {};
  HWY_ALIGN uint64_t pixelOf[InFlight][MaxLanes];
  size_t busy[InFlight];  // lanes holding a pixel
  V zx[InFlight], zy[InFlight], cx[InFlight], cy[InFlight], n[InFlight];
  // The value each lane's z is compared with, and the count at which it is saved anew.
  V sx[InFlight], sy[InFlight], saveAt[InFlight];
  V dx[InFlight], dy[InFlight];
  // A Jacobian's second column (render/formula.h's derivativeUpdate), for the formulas that
  // are not complex-analytic.
  constexpr bool Jacobian = Derivative && !(F == FormulaKind::Mandelbrot || F == FormulaKind::Multibrot);
  V gx[InFlight], gy[InFlight], egx[InFlight], egy[InFlight];
  // z (and dz) at the start of the block of updates in which the lane's loop ended; the
  // finishing steps start by taking them on to the escape. z itself goes on with the updates
  // regardless, so that no update waits for the escape test before it, and nothing is kept
  // at each update beyond the count.
  V ex[InFlight], ey[InFlight], edx[InFlight], edy[InFlight];
  M alive[InFlight], held[InFlight];
  Pending pending;
  HWY_ALIGN double spill[9][MaxLanes];  // an escaped vector's lanes on their way to pending

  const V four = hn::Set(d, 4.0);
  const V one = hn::Set(d, 1.0);
  const V limit = hn::Set(d, static_cast<double>(view.limit));
  const int32_t power = view.formula.power;
  const V zero = hn::Zero(d);
  const V everySaveBelow = hn::Set(d, EverySaveBelow);
  // dz/dc gains 1 at each update of a Mandelbrot picture; dz/dz0 of a Julia one starts at 1.
  const V dOne = Julia ? zero : one;
  const V powerV = hn::Set(d, static_cast<double>(power));
  constexpr uint64_t Idle = ~uint64_t{0};
  const hn::RebindToUnsigned<decltype(d)> du;
  const hn::RebindToSigned<decltype(d)> di;
  static_assert(MaxLanes <= 64, "a lane's bit in one word");

  // The lanes of a mask as bits, lane l at bit l.
  auto bitsOf = [&](M mask) {
    hn::StoreMaskBits(d, mask, maskBytes);
    uint64_t bits = 0;
    for (size_t byte = 0; byte * 8 < lanes; ++byte) bits |= uint64_t{maskBytes[byte]} << (8 * byte);
    return lanes < 64 ? bits & ((uint64_t{1} << lanes) - 1) : bits;
  };

  // With several samples a pixel, the points of the samples next in line, laid out in the
  // order they are handed out (aheadX[aheadAt] is sample next's).
  constexpr size_t Ahead = 256;
  HWY_ALIGN double aheadX[Ahead + MaxLanes] = {}, aheadY[Ahead + MaxLanes] = {};
  size_t aheadAt = 0, aheadEnd = 0;
  auto layAhead = [&] {
    std::copy(aheadX + aheadAt, aheadX + aheadEnd, aheadX);
    std::copy(aheadY + aheadAt, aheadY + aheadEnd, aheadY);
    aheadEnd -= aheadAt, aheadAt = 0;
    for (; aheadEnd < Ahead && next + aheadEnd < total; ++aheadEnd) {
      aheadX[aheadEnd] = points.pointX(nextRow * samples + nextSampleRow, nextColumn * samples + nextSampleColumn);
      aheadY[aheadEnd] = points.pointY(nextRow * samples + nextSampleRow, nextColumn * samples + nextSampleColumn);
      if (++nextSampleColumn == samples) {
        nextSampleColumn = 0;
        if (++nextSampleRow == samples) {
          nextSampleRow = 0;
          if (++nextColumn == width) nextColumn = 0, ++nextRow;
        }
      }
    }
  };

  // Writes out the samples of the lanes in `free` (when `harvest`) and gives those lanes the
  // next samples in lane order; a lane left without one becomes idle, never finishing.
  auto refill = [&](int j, M free, bool harvest) {
    const uint64_t mask = bitsOf(free);
    if (harvest) {
      hn::Store(n[j], d, ns);
      if (busy[j] == lanes) {
        // Every lane holds a pixel, and each writes its count: the free ones their last, the
        // others one that their own last overwrites before the rows are done. No branch on
        // which lanes are free, which the processor could not foresee.
        for (size_t l = 0; l < lanes; ++l) task.out->counts[pixelOf[j][l]] = static_cast<uint32_t>(ns[l]);
      } else {
        for (uint64_t bits = mask; bits != 0; bits &= bits - 1) {
          const auto l = static_cast<size_t>(__builtin_ctzll(bits));
          task.out->counts[pixelOf[j][l]] = static_cast<uint32_t>(ns[l]);
        }
      }
      for (uint64_t bits = Extras != CountsOnly ? mask : 0; bits != 0; bits &= bits - 1) {
        const auto l = static_cast<size_t>(__builtin_ctzll(bits));
        const auto k = static_cast<size_t>(pixelOf[j][l]);
        if (ns[l] >= static_cast<double>(view.limit)) {
          // As finishEscape at the limit.
          if (task.out->smooth != nullptr) task.out->smooth[k] = static_cast<float>(view.limit);
          if (Derivative) task.out->distance[k] = 0.0f;
        }
      }
    }
    bool idled = false;
    V x, y;
    const auto taking = static_cast<size_t>(__builtin_popcountll(mask));
    if (lanes <= 8 && next + taking <= total && (samples > 1 || nextColumn + lanes <= width)) {
      // The common case: the free lanes take the next samples in lane order, their points
      // read as one vector and moved to their lanes: with one sample a pixel the next pixels
      // of one row, with more the points laid out ahead.
      const auto ranks = hn::Load(di, LaneRanks.of[mask]);
      const auto toLanes = hn::IndicesFromVec(d, ranks);
      if (samples == 1) {
        if (unturned) {
          x = hn::Set(d, rowX[nextRow]);
          y = hn::TableLookupLanes(hn::LoadU(d, columnY + nextColumn), toLanes);
        } else {
          // pointX and pointY of the scalar loop, lane by lane: row's part + column's part.
          auto part = [&](const double* row, const double* column) {
            if (column == nullptr) return hn::Set(d, row[nextRow]);
            const V across = hn::TableLookupLanes(hn::LoadU(d, column + nextColumn), toLanes);
            return row == nullptr ? across : hn::Add(hn::Set(d, row[nextRow]), across);
          };
          x = part(points.rowX.empty() ? nullptr : rowX, points.columnX.empty() ? nullptr : columnX);
          y = part(points.rowY.empty() ? nullptr : rowY, points.columnY.empty() ? nullptr : columnY);
        }
        if ((nextColumn += taking) == width) nextColumn = 0, ++nextRow;
      } else {
        if (aheadEnd - aheadAt < taking) layAhead();
        x = hn::TableLookupLanes(hn::LoadU(d, aheadX + aheadAt), toLanes);
        y = hn::TableLookupLanes(hn::LoadU(d, aheadY + aheadAt), toLanes);
        aheadAt += taking;
      }
      const auto pixels = hn::Add(hn::Set(du, static_cast<uint64_t>(next)), hn::BitCast(du, ranks));
      hn::Store(hn::IfThenElse(hn::RebindMask(du, free), pixels, hn::Load(du, pixelOf[j])), du, pixelOf[j]);
      next += taking;
    } else {
      for (uint64_t bits = mask; bits != 0; bits &= bits - 1) {
        const auto l = static_cast<size_t>(__builtin_ctzll(bits));
        if (next == total) {
          pixelOf[j][l] = Idle;
          idled = true;
          continue;
        }
        if (samples == 1) {
          xs[l] = points.pointX(nextRow, nextColumn), ys[l] = points.pointY(nextRow, nextColumn);
          if (++nextColumn == width) nextColumn = 0, ++nextRow;
        } else {
          if (aheadAt == aheadEnd) layAhead();
          xs[l] = aheadX[aheadAt], ys[l] = aheadY[aheadAt];
          ++aheadAt;
        }
        pixelOf[j][l] = next++;
      }
      x = hn::Load(d, xs), y = hn::Load(d, ys);
    }
    M taken = free;
    if (idled) {
      const M idle = hn::RebindMask(d, hn::Eq(hn::Load(du, pixelOf[j]), hn::Set(du, Idle)));
      taken = hn::AndNot(idle, free);
      held[j] = hn::AndNot(idle, held[j]);
      n[j] = hn::IfThenElse(idle, limit, n[j]);
    }
    if (Julia) {
      zx[j] = hn::IfThenElse(taken, x, zx[j]), zy[j] = hn::IfThenElse(taken, y, zy[j]);
    } else {
      zx[j] = hn::IfThenElse(taken, zero, zx[j]), zy[j] = hn::IfThenElse(taken, zero, zy[j]);
      cx[j] = hn::IfThenElse(taken, x, cx[j]), cy[j] = hn::IfThenElse(taken, y, cy[j]);
    }
    if (Derivative) dx[j] = hn::IfThenElse(taken, Julia ? one : zero, dx[j]), dy[j] = hn::IfThenElse(taken, zero, dy[j]);
    if (Jacobian) gx[j] = hn::IfThenElse(taken, zero, gx[j]), gy[j] = hn::IfThenElse(taken, Julia ? one : zero, gy[j]);
    n[j] = hn::IfThenElse(taken, one, n[j]);
    // A new sample's start is its first saved value.
    sx[j] = hn::IfThenElse(taken, zx[j], sx[j]), sy[j] = hn::IfThenElse(taken, zy[j], sy[j]);
    saveAt[j] = hn::IfThenElse(taken, one, saveAt[j]);
    alive[j] = hn::Or(alive[j], taken);
    busy[j] = hn::CountTrue(d, held[j]);
  };

  for (int j = 0; j < InFlight; ++j) {
    zx[j] = zy[j] = sx[j] = sy[j] = dx[j] = dy[j] = ex[j] = ey[j] = edx[j] = edy[j] = zero;
    gx[j] = gy[j] = egx[j] = egy[j] = zero;
    cx[j] = Julia ? hn::Set(d, view.juliaX) : zero, cy[j] = Julia ? hn::Set(d, view.juliaY) : zero;
    n[j] = saveAt[j] = zero;
    alive[j] = hn::FirstN(d, 0);
    held[j] = hn::FirstN(d, lanes);
    refill(j, held[j], false);
  }

  for (;;) {
    for (int j = 0; Extras != CountsOnly && j < InFlight; ++j) {
      ex[j] = hn::IfThenElse(alive[j], zx[j], ex[j]), ey[j] = hn::IfThenElse(alive[j], zy[j], ey[j]);
      if (Derivative) edx[j] = hn::IfThenElse(alive[j], dx[j], edx[j]), edy[j] = hn::IfThenElse(alive[j], dy[j], edy[j]);
      if (Jacobian) egx[j] = hn::IfThenElse(alive[j], gx[j], egx[j]), egy[j] = hn::IfThenElse(alive[j], gy[j], egy[j]);
    }
    for (int s = 0; s < Unroll; ++s) {
      for (int j = 0; j < InFlight; ++j) {
        const V xx = hn::Mul(zx[j], zx[j]);
        const V yy = hn::Mul(zy[j], zy[j]);
        // Exactly 4 stays inside; a NaN would stay inside too, as in the scalar test.
        const M outside = hn::Gt(hn::Add(xx, yy), four);
        const M done = hn::Or(outside, hn::Ge(n[j], limit));
        alive[j] = hn::AndNot(done, alive[j]);
        if constexpr (Derivative && F != FormulaKind::Mandelbrot) {
          derivativeUpdate<F>(LaneArith<decltype(d)>{}, zx[j], zy[j], xx, yy, dx[j], dy[j], gx[j], gy[j], dOne,
                              powerV, power);
        } else if (Derivative) {
          const V t = hn::Sub(hn::Mul(zx[j], dx[j]), hn::Mul(zy[j], dy[j]));
          const V u = hn::Add(hn::Mul(zx[j], dy[j]), hn::Mul(zy[j], dx[j]));
          dx[j] = hn::Add(hn::Add(t, t), dOne);
          dy[j] = hn::Add(u, u);
        }
        formulaUpdate<F>(LaneArith<decltype(d)>{}, zx[j], zy[j], xx, yy, cx[j], cy[j], power);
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
        if (Extras != CountsOnly) {
          // Those that escaped wait for their finishing steps; an idle lane's count is the limit.
          if (pending.size + lanes > PendingCapacity) finishPending<Julia, Derivative, F>(pending, task);
          const uint64_t escaped = bitsOf(hn::AndNot(alive[j], hn::Lt(n[j], limit)));
          hn::Store(ex[j], d, spill[0]), hn::Store(ey[j], d, spill[1]);
          hn::Store(cx[j], d, spill[2]), hn::Store(cy[j], d, spill[3]);
          hn::Store(n[j], d, spill[4]);
          if (Derivative) hn::Store(edx[j], d, spill[5]), hn::Store(edy[j], d, spill[6]);
          if (Jacobian) hn::Store(egx[j], d, spill[7]), hn::Store(egy[j], d, spill[8]);
          // Lane by lane, every lane written and only the escaped ones kept, with no branch on
          // which: Highway's compressing store copies its whole table of lane orders onto the
          // stack at every call here, which cost more than the loop it served.
          for (size_t l = 0; l < lanes; ++l) {
            const size_t at = pending.size;
            pending.zx[at] = spill[0][l], pending.zy[at] = spill[1][l];
            pending.cx[at] = spill[2][l], pending.cy[at] = spill[3][l];
            pending.count[at] = spill[4][l];
            if (Derivative) pending.dx[at] = spill[5][l], pending.dy[at] = spill[6][l];
            if (Jacobian) pending.ex[at] = spill[7][l], pending.ey[at] = spill[8][l];
            pending.sample[at] = pixelOf[j][l];
            pending.size += (escaped >> l) & 1;
          }
        }
        refill(j, hn::AndNot(alive[j], held[j]), true);
      }
      working = working || busy[j] != 0;
    }
    if (!working) break;
  }
  if (Extras != CountsOnly) finishPending<Julia, Derivative, F>(pending, task);
}

template <FormulaKind F>
void simdRowsOf(const RowsTask& task) {
  const int extras = task.out->distance != nullptr ? FrozenZAndDerivative
                     : task.out->smooth != nullptr ? FrozenZ
                                                   : CountsOnly;
  const bool julia = task.view->julia;
  if (extras == CountsOnly) {
    julia ? countRows<true, true, CountsOnly, F>(task) : countRows<false, true, CountsOnly, F>(task);
  } else if (extras == FrozenZ) {
    julia ? countRows<true, true, FrozenZ, F>(task) : countRows<false, true, FrozenZ, F>(task);
  } else {
    julia ? countRows<true, true, FrozenZAndDerivative, F>(task) : countRows<false, true, FrozenZAndDerivative, F>(task);
  }
}

void simdRowsHere(const RowsTask& task) {
  withFormula(task.view->formula.kind, [&](auto f) { simdRowsOf<decltype(f)::value>(task); });
}

void bruteForceCountsHere(const RowsTask& task) {
  withFormula(task.view->formula.kind, [&](auto f) {
    constexpr FormulaKind F = decltype(f)::value;
    task.view->julia ? countRows<true, false, CountsOnly, F>(task) : countRows<false, false, CountsOnly, F>(task);
  });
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
          const double x = points.pointX(static_cast<size_t>(r) * n + j, static_cast<size_t>(c) * n + i);
          const double y = points.pointY(static_cast<size_t>(r) * n + j, static_cast<size_t>(c) * n + i);
          const double zx = view.julia ? x : 0.0, zy = view.julia ? y : 0.0;
          const double cx = view.julia ? view.juliaX : x, cy = view.julia ? view.juliaY : y;
          const EscapeState s = escapeOf(zx, zy, cx, cy, view.limit, out.distance != nullptr, view.julia, view.formula);
          out.counts[k] = s.count;
          if (out.smooth != nullptr || out.distance != nullptr)
            finishEscape(s, cx, cy, view.limit, view.julia, step, out.smooth != nullptr ? out.smooth + k : nullptr,
                         out.distance != nullptr ? out.distance + k : nullptr, view.formula);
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
  DoubleKernel(const RenderView& view, const KernelWants& wants, RenderPoints points)
      : view_(view), wants_(wants), points_(std::move(points)) {}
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
  return std::make_unique<DoubleKernel>(view, wants, mapSamples(view, wants.samples));
}

std::unique_ptr<Kernel> makeDoubleKernel(const RenderView& view, const KernelWants& wants, RenderPoints points) {
  return std::make_unique<DoubleKernel>(view, wants, std::move(points));
}

const char* simdTargetName() { return HWY_DYNAMIC_DISPATCH(kelp_render::targetNameHere)(); }
#endif
