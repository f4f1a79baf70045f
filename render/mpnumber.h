// An MPFR number that frees itself, and the view's decimals and FloatExp values to and from
// one: the small pieces every MPFR computation of the renderer, the movie maker and the
// explorer shares.
#pragma once

#include <mpfr.h>

#include "render/floatexp.h"
#include "render/view.h"

struct Mp {
  mpfr_t v;
  explicit Mp(long bits) { mpfr_init2(v, bits); }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp&) = delete;
  Mp& operator=(const Mp&) = delete;
};

// The view's decimal (decimalOf), rounded once to the number's precision.
inline void setDecimal(mpfr_t to, const RenderView& view, ViewValue which) {
  mpfr_set_str(to, decimalOf(view, which).c_str(), 10, MPFR_RNDN);
}
inline void setDecimal(Mp& to, const RenderView& view, ViewValue which) { setDecimal(to.v, view, which); }

// The value as a FloatExp, rounded once to its 53 bits.
inline FloatExp floatExpOf(const mpfr_t v) {
  if (mpfr_zero_p(v)) return {};
  long e = 0;
  const double d = mpfr_get_d_2exp(&e, v, MPFR_RNDN);  // 0.5 <= |d| < 1
  return floatexp::normalised(2.0 * d, e - 1);
}
