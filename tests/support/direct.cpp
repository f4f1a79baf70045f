// Direct MPFR iteration of one pixel; deliberately plain.
#include "tests/support/direct.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>

int64_t directCount(const DirectView& view, int32_t r, int32_t k, long bits) {
  mpfr_t step, t, px, py, zx, zy, cx, cy, xx, yy, xy;
  for (mpfr_t* v : {&step, &t, &px, &py, &zx, &zy, &cx, &cy, &xx, &yy, &xy}) mpfr_init2(*v, bits);
  mpfr_set_str(step, "0.024", 10, MPFR_RNDN);
  mpfr_set_str(t, view.zoom.c_str(), 10, MPFR_RNDN);
  mpfr_div(step, step, t, MPFR_RNDN);
  mpfr_mul_ui(step, step, 180, MPFR_RNDN);
  mpfr_div_ui(step, step, static_cast<unsigned long>(std::min(view.width, view.height)), MPFR_RNDN);
  // The offsets (r - h/2) and (k - w/2) are halves: exact at any precision.
  mpfr_set_d(t, r - view.height / 2.0, MPFR_RNDN);
  mpfr_mul(t, t, step, MPFR_RNDN);
  mpfr_set_str(px, view.x.c_str(), 10, MPFR_RNDN);
  mpfr_add(px, px, t, MPFR_RNDN);
  mpfr_set_d(t, k - view.width / 2.0, MPFR_RNDN);
  mpfr_mul(t, t, step, MPFR_RNDN);
  mpfr_set_str(py, view.y.c_str(), 10, MPFR_RNDN);
  mpfr_add(py, py, t, MPFR_RNDN);
  if (view.julia) {
    mpfr_set(zx, px, MPFR_RNDN), mpfr_set(zy, py, MPFR_RNDN);
    mpfr_set_str(cx, view.juliaX.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cy, view.juliaY.c_str(), 10, MPFR_RNDN);
  } else {
    mpfr_set_zero(zx, 1), mpfr_set_zero(zy, 1);
    mpfr_set(cx, px, MPFR_RNDN), mpfr_set(cy, py, MPFR_RNDN);
  }
  int64_t count = 1;
  for (;;) {
    mpfr_sqr(xx, zx, MPFR_RNDN);
    mpfr_sqr(yy, zy, MPFR_RNDN);
    mpfr_add(t, xx, yy, MPFR_RNDN);
    if (mpfr_cmp_ui(t, 4) > 0 || count >= view.limit) break;
    mpfr_mul(xy, zx, zy, MPFR_RNDN);
    mpfr_sub(zx, xx, yy, MPFR_RNDN);
    mpfr_add(zx, zx, cx, MPFR_RNDN);
    mpfr_mul_2ui(xy, xy, 1, MPFR_RNDN);
    mpfr_add(zy, xy, cy, MPFR_RNDN);
    ++count;
  }
  for (mpfr_t* v : {&step, &t, &px, &py, &zx, &zy, &cx, &cy, &xx, &yy, &xy}) mpfr_clear(*v);
  return count;
}

long directBits(const DirectView& view) {
  mpfr_t z;
  mpfr_init2(z, 64);
  mpfr_set_str(z, view.zoom.c_str(), 10, MPFR_RNDN);
  mpfr_log2(z, z, MPFR_RNDU);
  const double depth = std::max(0.0, mpfr_get_d(z, MPFR_RNDU));
  mpfr_clear(z);
  return static_cast<long>(depth + std::log2(std::max(view.width, view.height))) + 200;
}
