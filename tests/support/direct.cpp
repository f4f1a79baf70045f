// Direct MPFR iteration of one pixel; deliberately plain.
#include "tests/support/direct.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>

namespace {

// The count alone (derivative false) skips dz, the finishing steps their logarithms.
DirectSample iterated(const DirectView& view, int32_t r, int32_t k, long bits, int32_t samples, int32_t j,
                      int32_t i, bool derivative) {
  mpfr_t step, t, px, py, zx, zy, cx, cy, xx, yy, xy, dx, dy, u;
  // A real Jacobian's second column (dx, dy the first) and its partials ux = du/dx, ...
  mpfr_t gx, gy, ux, uy, vx, vy, nx, ny;
  for (mpfr_t* v : {&step, &t, &px, &py, &zx, &zy, &cx, &cy, &xx, &yy, &xy, &dx, &dy, &u})
    mpfr_init2(*v, bits);
  for (mpfr_t* v : {&gx, &gy, &ux, &uy, &vx, &vy, &nx, &ny}) mpfr_init2(*v, bits);
  const std::string& formula = view.formula;
  const bool analytic = formula.empty() || formula == "mandelbrot" || formula == "multibrot";
  mpfr_set_str(step, "0.024", 10, MPFR_RNDN);
  mpfr_set_str(t, view.zoom.c_str(), 10, MPFR_RNDN);
  mpfr_div(step, step, t, MPFR_RNDN);
  mpfr_mul_ui(step, step, 180, MPFR_RNDN);
  mpfr_div_ui(step, step, static_cast<unsigned long>(std::min(view.width, view.height)), MPFR_RNDN);
  // The offset in steps: (r - h/2) + (2j + 1 - N) / 2N, of which the first is a half and exact.
  auto offset = [&](mpfr_t out, int32_t pixel, int32_t side, int32_t place, const char* centre) {
    mpfr_set_si(t, 2 * place + 1 - samples, MPFR_RNDN);
    mpfr_div_si(t, t, 2 * samples, MPFR_RNDN);
    mpfr_set_d(u, pixel - side / 2.0, MPFR_RNDN);
    mpfr_add(t, t, u, MPFR_RNDN);
    mpfr_mul(t, t, step, MPFR_RNDN);
    mpfr_set_str(out, centre, 10, MPFR_RNDN);
    mpfr_add(out, out, t, MPFR_RNDN);
  };
  if (view.rotation.empty() && view.stretch.empty()) {
    offset(px, r, view.height, j, view.x.c_str());
    offset(py, k, view.width, i, view.y.c_str());
  } else {
    // Turned about the middle of the pixels, centre - step/2 (1 + i): down the rows
    // u = (r - (h - 1)/2 + place) step, across v likewise, and the point
    // middle + (cos a u + sin a v) + i (-sin a u + cos a v).
    mpfr_t a, ca, sa, uu, vv;
    for (mpfr_t* v : {&a, &ca, &sa, &uu, &vv}) mpfr_init2(*v, bits);
    mpfr_set_str(a, view.rotation.empty() ? "0" : view.rotation.c_str(), 10, MPFR_RNDN);
    mpfr_const_pi(u, MPFR_RNDN);
    mpfr_mul(a, a, u, MPFR_RNDN);
    mpfr_div_ui(a, a, 180, MPFR_RNDN);
    mpfr_sin_cos(sa, ca, a, MPFR_RNDN);
    auto along = [&](mpfr_t out, int32_t pixel, int32_t side, int32_t place) {
      mpfr_set_si(t, 2 * place + 1 - samples, MPFR_RNDN);
      mpfr_div_si(t, t, 2 * samples, MPFR_RNDN);
      mpfr_set_d(u, pixel - (side - 1) / 2.0, MPFR_RNDN);
      mpfr_add(t, t, u, MPFR_RNDN);
      mpfr_mul(out, t, step, MPFR_RNDN);
    };
    along(uu, r, view.height, j);
    along(vv, k, view.width, i);
    if (!view.stretch.empty()) {
      // (u, v) less (1 - 1/A) of its part along d = (cos b, sin b): t = d . (u, v).
      mpfr_t b, cb, sb, f, w;
      for (mpfr_t* v : {&b, &cb, &sb, &f, &w}) mpfr_init2(*v, bits);
      mpfr_set_str(b, view.stretchAngle.c_str(), 10, MPFR_RNDN);
      mpfr_const_pi(u, MPFR_RNDN);
      mpfr_mul(b, b, u, MPFR_RNDN);
      mpfr_div_ui(b, b, 180, MPFR_RNDN);
      mpfr_sin_cos(sb, cb, b, MPFR_RNDN);
      mpfr_set_str(f, view.stretch.c_str(), 10, MPFR_RNDN);
      mpfr_ui_div(f, 1, f, MPFR_RNDN);
      mpfr_ui_sub(f, 1, f, MPFR_RNDN);
      mpfr_mul(w, cb, uu, MPFR_RNDN), mpfr_mul(t, sb, vv, MPFR_RNDN), mpfr_add(w, w, t, MPFR_RNDN);
      mpfr_mul(w, w, f, MPFR_RNDN);
      mpfr_mul(t, w, cb, MPFR_RNDN), mpfr_sub(uu, uu, t, MPFR_RNDN);
      mpfr_mul(t, w, sb, MPFR_RNDN), mpfr_sub(vv, vv, t, MPFR_RNDN);
      for (mpfr_t* v : {&b, &cb, &sb, &f, &w}) mpfr_clear(*v);
    }
    mpfr_div_2ui(u, step, 1, MPFR_RNDN);
    mpfr_set_str(px, view.x.c_str(), 10, MPFR_RNDN);
    mpfr_sub(px, px, u, MPFR_RNDN);
    mpfr_set_str(py, view.y.c_str(), 10, MPFR_RNDN);
    mpfr_sub(py, py, u, MPFR_RNDN);
    mpfr_mul(t, ca, uu, MPFR_RNDN), mpfr_add(px, px, t, MPFR_RNDN);
    mpfr_mul(t, sa, vv, MPFR_RNDN), mpfr_add(px, px, t, MPFR_RNDN);
    mpfr_mul(t, sa, uu, MPFR_RNDN), mpfr_sub(py, py, t, MPFR_RNDN);
    mpfr_mul(t, ca, vv, MPFR_RNDN), mpfr_add(py, py, t, MPFR_RNDN);
    for (mpfr_t* v : {&a, &ca, &sa, &uu, &vv}) mpfr_clear(*v);
  }
  if (view.julia) {
    mpfr_set(zx, px, MPFR_RNDN), mpfr_set(zy, py, MPFR_RNDN);
    mpfr_set_str(cx, view.juliaX.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cy, view.juliaY.c_str(), 10, MPFR_RNDN);
    mpfr_set_ui(dx, 1, MPFR_RNDN);
  } else {
    mpfr_set_zero(zx, 1), mpfr_set_zero(zy, 1);
    mpfr_set(cx, px, MPFR_RNDN), mpfr_set(cy, py, MPFR_RNDN);
    mpfr_set_zero(dx, 1);
  }
  mpfr_set_zero(dy, 1);
  mpfr_set_zero(gx, 1);
  if (view.julia)
    mpfr_set_ui(gy, 1, MPFR_RNDN);
  else
    mpfr_set_zero(gy, 1);
  // The sign of a value, + at 0: the derivative at a fold taken from its positive side.
  auto sign = [](const mpfr_t v) { return mpfr_sgn(v) < 0 ? -1 : 1; };
  // The partials of formula's map (u, v)(x, y) at z, without c.
  auto partials = [&] {
    const std::string& f = formula;
    mpfr_mul_2ui(ux, zx, 1, MPFR_RNDN);  // u = x^2 - y^2 or |x^2 - y^2|
    mpfr_mul_si(uy, zy, -2, MPFR_RNDN);
    if (f == "celtic" || f == "buffalo") {
      mpfr_sqr(t, zx, MPFR_RNDN), mpfr_sqr(u, zy, MPFR_RNDN), mpfr_sub(t, t, u, MPFR_RNDN);
      const int s = sign(t);
      mpfr_mul_si(ux, ux, s, MPFR_RNDN), mpfr_mul_si(uy, uy, s, MPFR_RNDN);
    }
    if (f == "burning-ship") {  // v = 2 |x| |y|
      mpfr_abs(vx, zy, MPFR_RNDN), mpfr_mul_si(vx, vx, 2 * sign(zx), MPFR_RNDN);
      mpfr_abs(vy, zx, MPFR_RNDN), mpfr_mul_si(vy, vy, 2 * sign(zy), MPFR_RNDN);
    } else if (f == "tricorn") {  // v = -2 x y
      mpfr_mul_si(vx, zy, -2, MPFR_RNDN), mpfr_mul_si(vy, zx, -2, MPFR_RNDN);
    } else if (f == "celtic") {  // v = 2 x y
      mpfr_mul_2ui(vx, zy, 1, MPFR_RNDN), mpfr_mul_2ui(vy, zx, 1, MPFR_RNDN);
    } else if (f == "buffalo") {  // v = |2 x y|
      const int s = sign(zx) * sign(zy);
      mpfr_mul_si(vx, zy, 2 * s, MPFR_RNDN), mpfr_mul_si(vy, zx, 2 * s, MPFR_RNDN);
    } else {  // perpendicular: v = 2 x |y|
      mpfr_abs(vx, zy, MPFR_RNDN), mpfr_mul_2ui(vx, vx, 1, MPFR_RNDN);
      mpfr_mul_si(vy, zx, 2 * sign(zy), MPFR_RNDN);
    }
  };
  // column <- (ux cx + uy cy, vx cx + vy cy) + (plusX, plusY).
  auto times = [&](mpfr_t ax, mpfr_t ay, int plusX, int plusY) {
    mpfr_mul(nx, ux, ax, MPFR_RNDN), mpfr_mul(t, uy, ay, MPFR_RNDN), mpfr_add(nx, nx, t, MPFR_RNDN);
    mpfr_mul(ny, vx, ax, MPFR_RNDN), mpfr_mul(t, vy, ay, MPFR_RNDN), mpfr_add(ny, ny, t, MPFR_RNDN);
    mpfr_add_si(ax, nx, plusX, MPFR_RNDN), mpfr_add_si(ay, ny, plusY, MPFR_RNDN);
  };
  // z <- z^2 + c and dz <- 2 z dz (+ 1 for c) from the same z; z^D + c's dz <- D z^(D-1) dz
  // (+ 1); another formula's Jacobian J <- (its partials) J (+ the identity).
  auto update = [&] {
    if (derivative && !analytic) {
      partials();
      const int plus = view.julia ? 0 : 1;
      times(dx, dy, plus, 0);
      times(gx, gy, 0, plus);
    } else if (derivative && formula == "multibrot") {
      mpfr_set(nx, zx, MPFR_RNDN), mpfr_set(ny, zy, MPFR_RNDN);  // z^(D-1)
      for (int p = 2; p < view.power; ++p) {
        mpfr_mul(t, nx, zx, MPFR_RNDN), mpfr_mul(u, ny, zy, MPFR_RNDN), mpfr_sub(t, t, u, MPFR_RNDN);
        mpfr_mul(u, nx, zy, MPFR_RNDN), mpfr_mul(ny, ny, zx, MPFR_RNDN), mpfr_add(ny, ny, u, MPFR_RNDN);
        mpfr_set(nx, t, MPFR_RNDN);
      }
      mpfr_mul(t, nx, dx, MPFR_RNDN), mpfr_mul(u, ny, dy, MPFR_RNDN), mpfr_sub(t, t, u, MPFR_RNDN);
      mpfr_mul(u, nx, dy, MPFR_RNDN), mpfr_mul(dy, ny, dx, MPFR_RNDN), mpfr_add(dy, dy, u, MPFR_RNDN);
      mpfr_mul_si(dy, dy, view.power, MPFR_RNDN);
      mpfr_mul_si(dx, t, view.power, MPFR_RNDN);
      if (!view.julia) mpfr_add_ui(dx, dx, 1, MPFR_RNDN);
    } else if (derivative) {
      mpfr_mul(t, zx, dx, MPFR_RNDN);
      mpfr_mul(u, zy, dy, MPFR_RNDN);
      mpfr_sub(t, t, u, MPFR_RNDN);
      mpfr_mul(u, zx, dy, MPFR_RNDN);
      mpfr_mul(dy, zy, dx, MPFR_RNDN);
      mpfr_add(dy, dy, u, MPFR_RNDN);
      mpfr_mul_2ui(dy, dy, 1, MPFR_RNDN);
      mpfr_mul_2ui(dx, t, 1, MPFR_RNDN);
      if (!view.julia) mpfr_add_ui(dx, dx, 1, MPFR_RNDN);
    }
    const std::string& f = view.formula;
    if (f == "multibrot") {
      // z^D by D - 1 plain products.
      mpfr_set(xx, zx, MPFR_RNDN), mpfr_set(yy, zy, MPFR_RNDN);
      for (int p = 1; p < view.power; ++p) {
        mpfr_mul(t, xx, zx, MPFR_RNDN);
        mpfr_mul(u, yy, zy, MPFR_RNDN);
        mpfr_sub(t, t, u, MPFR_RNDN);
        mpfr_mul(u, xx, zy, MPFR_RNDN);
        mpfr_mul(xy, yy, zx, MPFR_RNDN);
        mpfr_add(yy, u, xy, MPFR_RNDN);
        mpfr_set(xx, t, MPFR_RNDN);
      }
      mpfr_add(zx, xx, cx, MPFR_RNDN);
      mpfr_add(zy, yy, cy, MPFR_RNDN);
      return;
    }
    // Re and Im of the square, each formula's absolute values taken where it takes them.
    if (f == "burning-ship") mpfr_abs(zx, zx, MPFR_RNDN), mpfr_abs(zy, zy, MPFR_RNDN);
    if (f == "perpendicular-burning-ship") mpfr_abs(zy, zy, MPFR_RNDN);
    mpfr_mul(xy, zx, zy, MPFR_RNDN);
    mpfr_sub(zx, xx, yy, MPFR_RNDN);
    mpfr_mul_2ui(xy, xy, 1, MPFR_RNDN);
    if (f == "tricorn") mpfr_neg(xy, xy, MPFR_RNDN);
    if (f == "celtic" || f == "buffalo") mpfr_abs(zx, zx, MPFR_RNDN);
    if (f == "buffalo") mpfr_abs(xy, xy, MPFR_RNDN);
    mpfr_add(zx, zx, cx, MPFR_RNDN);
    mpfr_add(zy, xy, cy, MPFR_RNDN);
  };
  auto square = [&] {
    mpfr_sqr(xx, zx, MPFR_RNDN);
    mpfr_sqr(yy, zy, MPFR_RNDN);
    mpfr_add(t, xx, yy, MPFR_RNDN);
  };
  DirectSample out;
  for (;;) {
    square();
    if (mpfr_cmp_ui(t, 4) > 0 || out.count >= view.limit) break;
    update();
    ++out.count;
  }
  if (derivative && out.count >= view.limit) {
    out.smooth = static_cast<double>(view.limit);
  } else if (derivative) {
    int more = 0;
    for (; more < 24 && mpfr_cmp_d(t, 4294967296.0) <= 0; ++more) {
      update();
      square();
    }
    // |z| and ln |z|, then |dz|.
    mpfr_sqrt(t, t, MPFR_RNDN);
    mpfr_log(u, t, MPFR_RNDN);
    const double log2Radius = mpfr_get_d(u, MPFR_RNDN) / std::log(2.0);
    // log base D of log2 |z|.
    const double base = view.formula == "multibrot" ? std::log2(static_cast<double>(view.power)) : 1.0;
    out.smooth = log2Radius > 1.0 ? static_cast<double>(out.count + more) - std::log2(log2Radius) / base
                                  : static_cast<double>(out.count);
    mpfr_mul(t, t, u, MPFR_RNDN);
    if (analytic) {
      mpfr_hypot(u, dx, dy, MPFR_RNDN);
    } else {
      // |z|^2 ln|z| / |J^T z|: the escape potential over its gradient.
      mpfr_hypot(u, zx, zy, MPFR_RNDN);
      mpfr_mul(t, t, u, MPFR_RNDN);
      mpfr_mul(nx, dx, zx, MPFR_RNDN), mpfr_mul(u, dy, zy, MPFR_RNDN), mpfr_add(nx, nx, u, MPFR_RNDN);
      mpfr_mul(ny, gx, zx, MPFR_RNDN), mpfr_mul(u, gy, zy, MPFR_RNDN), mpfr_add(ny, ny, u, MPFR_RNDN);
      mpfr_hypot(u, nx, ny, MPFR_RNDN);
    }
    mpfr_div(t, t, u, MPFR_RNDN);
    mpfr_div(t, t, step, MPFR_RNDN);
    out.distance = mpfr_get_d(t, MPFR_RNDN);
  }
  for (mpfr_t* v : {&step, &t, &px, &py, &zx, &zy, &cx, &cy, &xx, &yy, &xy, &dx, &dy, &u}) mpfr_clear(*v);
  for (mpfr_t* v : {&gx, &gy, &ux, &uy, &vx, &vy, &nx, &ny}) mpfr_clear(*v);
  return out;
}

}  // namespace

DirectSample directSample(const DirectView& view, int32_t r, int32_t k, long bits, int32_t samples, int32_t j,
                          int32_t i) {
  return iterated(view, r, k, bits, samples, j, i, true);
}

int64_t directCount(const DirectView& view, int32_t r, int32_t k, long bits) {
  return iterated(view, r, k, bits, 1, 0, 0, false).count;
}

long directBits(const DirectView& view) {
  mpfr_t z;
  mpfr_init2(z, 64);
  mpfr_set_str(z, view.zoom.c_str(), 10, MPFR_RNDN);
  mpfr_log2(z, z, MPFR_RNDU);
  const double depth = std::max(0.0, mpfr_get_d(z, MPFR_RNDU));
  mpfr_clear(z);
  // And every digit of the point given: its own orbit is what the centre pixel shows.
  size_t digits = 0;
  for (const std::string* d : {&view.x, &view.y, &view.juliaX, &view.juliaY}) digits = std::max(digits, d->size());
  const long forDigits = static_cast<long>(std::ceil(3.33 * static_cast<double>(digits)));
  return std::max(forDigits, static_cast<long>(depth + std::log2(std::max(view.width, view.height)))) + 200;
}
