// The gradient lookup on the widest vector unit here, chosen at run time as the kernels'.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE KELP_GRADIENT_SOURCE
#include "render/gradient.h"

#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace kelp_render {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void gradientColoursHere(const GradientLookup& lookup, const uint32_t* counts, const float* smooth,
                         const float* distance, size_t n, float* r, float* g, float* b) {
  const hn::ScalableTag<double> d;
  const hn::Rebind<float, decltype(d)> df;
  const hn::Rebind<int32_t, decltype(d)> di;
  const hn::RebindToSigned<decltype(d)> d64;
  const hn::RebindToUnsigned<decltype(d)> du64;
  const hn::Rebind<uint32_t, decltype(d)> du32;
  const size_t lanes = hn::Lanes(d);
  const auto scale = hn::Set(d, lookup.scale), offset = hn::Set(d, lookup.offset);
  const auto entries = hn::Set(d, static_cast<double>(lookup.entries));
  const auto lastEntry = hn::Set(d, static_cast<double>(lookup.entries - 1));
  const auto lastBelowLimit = hn::Set(di, lookup.limit - 1);
  const auto oneF = hn::Set(df, 1.0f);
  const auto interiorR = hn::Set(df, lookup.interior[0]), interiorG = hn::Set(df, lookup.interior[1]),
             interiorB = hn::Set(df, lookup.interior[2]);

  auto colourLanes = [&](const uint32_t* c, const float* s, const float* near, float* outR, float* outG,
                         float* outB) {
    auto t = hn::Add(hn::Div(hn::PromoteTo(d, hn::LoadU(df, s)), scale), offset);
    t = hn::Sub(t, hn::Floor(t));
    const auto at = hn::Mul(t, entries);
    // A value that is no number reads the last entry as it is.
    const auto nan = hn::IsNaN(at);
    const auto whole = hn::IfThenElse(nan, lastEntry, hn::Min(hn::Trunc(at), lastEntry));
    const auto f = hn::DemoteTo(df, hn::IfThenZeroElse(nan, hn::Sub(at, whole)));
#if HWY_TARGET == HWY_AVX2
    // The entry and the next are six floats in a row: two 16-byte loads a lane, turned
    // about, where gathers cost more on some processors.
    const auto first = hn::ConvertTo(d64, hn::Mul(whole, hn::Set(d, 3.0)));  // exact: below 2^16
    HWY_ALIGN int64_t of[4];
    hn::Store(first, d64, of);
    const hn::Full128<float> d4;
    const float* pass = lookup.pass;
    const auto q0 = hn::LoadU(d4, pass + of[0]), q1 = hn::LoadU(d4, pass + of[1]);
    const auto q2 = hn::LoadU(d4, pass + of[2]), q3 = hn::LoadU(d4, pass + of[3]);
    const auto u0 = hn::LoadU(d4, pass + of[0] + 2), u1 = hn::LoadU(d4, pass + of[1] + 2);
    const auto u2 = hn::LoadU(d4, pass + of[2] + 2), u3 = hn::LoadU(d4, pass + of[3] + 2);
    // q: r g b r' of each lane; u: b r' g' b'.
    const auto t0 = hn::InterleaveLower(d4, q0, q1), t1 = hn::InterleaveLower(d4, q2, q3);
    const auto t2 = hn::InterleaveUpper(d4, q0, q1), t3 = hn::InterleaveUpper(d4, q2, q3);
    const auto s0 = hn::InterleaveUpper(d4, u0, u1), s1 = hn::InterleaveUpper(d4, u2, u3);
    const auto xr = hn::ConcatLowerLower(d4, t1, t0), xg = hn::ConcatUpperUpper(d4, t1, t0);
    const auto xb = hn::ConcatLowerLower(d4, t3, t2), yr = hn::ConcatUpperUpper(d4, t3, t2);
    const auto yg = hn::ConcatLowerLower(d4, s1, s0), yb = hn::ConcatUpperUpper(d4, s1, s0);
#else
    // The entry and the next are six floats in a row, read as three pairs: half the loads
    // of reading them one by one.
    const auto bytes = hn::ConvertTo(d64, hn::Mul(whole, hn::Set(d, 3.0 * sizeof(float))));  // exact: below 2^16
    const auto* pairs = reinterpret_cast<const uint64_t*>(lookup.pass);
    const auto rgX = hn::GatherOffset(du64, pairs, bytes);
    const auto bXrY = hn::GatherOffset(du64, pairs, hn::Add(bytes, hn::Set(d64, 8)));
    const auto gbY = hn::GatherOffset(du64, pairs, hn::Add(bytes, hn::Set(d64, 16)));
    auto low = [&](hn::Vec<decltype(du64)> v) { return hn::BitCast(df, hn::TruncateTo(du32, v)); };
    auto high = [&](hn::Vec<decltype(du64)> v) { return hn::BitCast(df, hn::TruncateTo(du32, hn::ShiftRight<32>(v))); };
    const auto xr = low(rgX), xg = high(rgX), xb = low(bXrY);
    const auto yr = high(bXrY), yg = low(gbY), yb = high(gbY);
#endif
    auto cr = hn::Add(xr, hn::Mul(hn::Sub(yr, xr), f));
    auto cg = hn::Add(xg, hn::Mul(hn::Sub(yg, xg), f));
    auto cb = hn::Add(xb, hn::Mul(hn::Sub(yb, xb), f));
    if (near != nullptr) {
      auto w = hn::LoadU(df, near);
      w = hn::IfThenElse(hn::Lt(oneF, w), oneF, w);  // std::min(w, 1)
      cr = hn::Add(interiorR, hn::Mul(hn::Sub(cr, interiorR), w));
      cg = hn::Add(interiorG, hn::Mul(hn::Sub(cg, interiorG), w));
      cb = hn::Add(interiorB, hn::Mul(hn::Sub(cb, interiorB), w));
    }
    // Counts are at most the limit, which fits a signed lane.
    const auto inside = hn::RebindMask(df, hn::Gt(hn::BitCast(di, hn::LoadU(hn::RebindToUnsigned<decltype(di)>(), c)),
                                                  lastBelowLimit));
    hn::StoreU(hn::IfThenElse(inside, interiorR, cr), df, outR);
    hn::StoreU(hn::IfThenElse(inside, interiorG, cg), df, outG);
    hn::StoreU(hn::IfThenElse(inside, interiorB, cb), df, outB);
  };

  size_t k = 0;
  for (; k + lanes <= n; k += lanes)
    colourLanes(counts + k, smooth + k, distance != nullptr ? distance + k : nullptr, r + k, g + k, b + k);
  if (k == n) return;
  // The last few samples, in lanes of their own.
  constexpr size_t MaxLanes = HWY_MAX_BYTES / sizeof(double);
  uint32_t c[MaxLanes] = {};
  float s[MaxLanes] = {}, near[MaxLanes] = {}, outR[MaxLanes], outG[MaxLanes], outB[MaxLanes];
  const size_t left = n - k;
  std::memcpy(c, counts + k, left * sizeof *c);
  std::memcpy(s, smooth + k, left * sizeof *s);
  if (distance != nullptr) std::memcpy(near, distance + k, left * sizeof *near);
  colourLanes(c, s, distance != nullptr ? near : nullptr, outR, outG, outB);
  std::memcpy(r + k, outR, left * sizeof *r);
  std::memcpy(g + k, outG, left * sizeof *g);
  std::memcpy(b + k, outB, left * sizeof *b);
}

}  // namespace HWY_NAMESPACE
}  // namespace kelp_render
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace kelp_render {
HWY_EXPORT(gradientColoursHere);
}  // namespace kelp_render

void gradientColours(const GradientLookup& lookup, const uint32_t* counts, const float* smooth,
                     const float* distance, size_t n, float* r, float* g, float* b) {
  HWY_DYNAMIC_DISPATCH(kelp_render::gradientColoursHere)(lookup, counts, smooth, distance, n, r, g, b);
}
#endif
