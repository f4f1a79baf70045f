// render/formula.h's update in MPFR, for the reference orbits of the formulas: the same
// description the double loops take their steps from, over MPFR numbers at one precision.
#pragma once

#include <mpfr.h>

#include <array>

#include "render/formula.h"

// Numbers of formulaUpdate are handles into a ring of working numbers: an update forms at
// most a few dozen values, each used soon after it is formed, so that the ring's size
// outlasts every one of them.
class MpfrArith {
 public:
  using T = mpfr_ptr;
  explicit MpfrArith(long bits) {
    for (auto& v : ring_) mpfr_init2(v, bits);
  }
  ~MpfrArith() {
    for (auto& v : ring_) mpfr_clear(v);
  }
  MpfrArith(const MpfrArith&) = delete;
  MpfrArith& operator=(const MpfrArith&) = delete;
  T add(T a, T b) const { return with(mpfr_add, a, b); }
  T sub(T a, T b) const { return with(mpfr_sub, a, b); }
  T mul(T a, T b) const { return with(mpfr_mul, a, b); }
  T abs(T a) const {
    const T out = next();
    mpfr_abs(out, a, MPFR_RNDN);
    return out;
  }

 private:
  static constexpr size_t RingSize = 64;
  T next() const {
    const T out = ring_[at_];
    at_ = (at_ + 1) % RingSize;
    return out;
  }
  template <typename Op>
  T with(Op op, T a, T b) const {
    const T out = next();
    op(out, a, b, MPFR_RNDN);
    return out;
  }
  mutable std::array<mpfr_t, RingSize> ring_;
  mutable size_t at_ = 0;
};

// (x, y) <- f(x + i y) + c for any formula, xx and yy the squares already formed.
inline void formulaUpdateMpfr(const Formula& formula, MpfrArith& a, mpfr_t x, mpfr_t y, mpfr_t xx, mpfr_t yy,
                              mpfr_t cx, mpfr_t cy) {
  withFormula(formula.kind, [&](auto f) {
    mpfr_ptr px = x, py = y;
    formulaUpdate<decltype(f)::value>(a, px, py, static_cast<mpfr_ptr>(xx), static_cast<mpfr_ptr>(yy),
                                      static_cast<mpfr_ptr>(cx), static_cast<mpfr_ptr>(cy), formula.power);
    // The ring may hold the new values: into z's own numbers, y first (it may be in x's).
    mpfr_set(y, py, MPFR_RNDN);
    mpfr_set(x, px, MPFR_RNDN);
  });
}
