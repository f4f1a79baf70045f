// The mapping from pixels to points at any turn, in MPFR where the turn is not a whole
// number of quarters.
#include "render/mapping.h"

#include <algorithm>
#include <string>
#include <utility>

#include "render/reference.h"
#include "render/mpnumber.h"

namespace {

// The step, the matrix T from (down, across) to (real, imaginary) by columns (what a step
// down the rows adds to x and to y, and a step across), and the middle of the pixels less
// the offset point (the centre, or the reference point of a deep picture's offsets), at bits.
struct Frame {
  Mp step, downX, downY, acrossX, acrossY, middleX, middleY;
  explicit Frame(long bits)
      : step(bits), downX(bits), downY(bits), acrossX(bits), acrossY(bits), middleX(bits), middleY(bits) {}
};

// The cosine and sine of a decimal of degrees; exact at whole quarter turns.
void cosineSine(const std::string& degrees, mpfr_t cosine, mpfr_t sine) {
  RenderView turn;
  turn.rotationDecimal = degrees;
  const int turns = quarterTurns(turn);
  if (turns >= 0) {
    static constexpr int Cos[4] = {1, 0, -1, 0}, Sin[4] = {0, 1, 0, -1};
    mpfr_set_si(cosine, Cos[turns], MPFR_RNDN), mpfr_set_si(sine, Sin[turns], MPFR_RNDN);
    return;
  }
  // Degrees to radians with bits to spare: 360000 degrees is 2^13 radians.
  Mp angle(mpfr_get_prec(cosine) + 32), pi(mpfr_get_prec(cosine) + 32);
  mpfr_set_str(angle.v, degrees.c_str(), 10, MPFR_RNDN);
  mpfr_const_pi(pi.v, MPFR_RNDN);
  mpfr_mul(angle.v, angle.v, pi.v, MPFR_RNDN);
  mpfr_div_ui(angle.v, angle.v, 180, MPFR_RNDN);
  mpfr_sin_cos(sine, cosine, angle.v, MPFR_RNDN);
}

// T = R(-turn) S: the stretch S = I + (1/A - 1) d d^T along the screen direction
// d = (cos a, sin a) in (down, across), then the turn (x, y) = (cos t u + sin t v,
// -sin t u + cos t v). The stretch shrinks the plane A times along d: the picture shows it
// stretched A times.
void matrixOf(const RenderView& view, Frame& f) {
  const long bits = mpfr_get_prec(f.step.v);
  Mp c(bits), s(bits), s11(bits), s12(bits), s22(bits), e(bits), t(bits);
  mpfr_set_ui(s11.v, 1, MPFR_RNDN), mpfr_set_ui(s22.v, 1, MPFR_RNDN), mpfr_set_zero(s12.v, 1);
  if (!view.stretchDecimal.empty()) {
    cosineSine(view.stretchAngleDecimal, c.v, s.v);
    mpfr_set_str(e.v, view.stretchDecimal.c_str(), 10, MPFR_RNDN);
    mpfr_ui_div(e.v, 1, e.v, MPFR_RNDN);
    mpfr_sub_ui(e.v, e.v, 1, MPFR_RNDN);
    mpfr_sqr(t.v, c.v, MPFR_RNDN), mpfr_mul(t.v, t.v, e.v, MPFR_RNDN), mpfr_add(s11.v, s11.v, t.v, MPFR_RNDN);
    mpfr_sqr(t.v, s.v, MPFR_RNDN), mpfr_mul(t.v, t.v, e.v, MPFR_RNDN), mpfr_add(s22.v, s22.v, t.v, MPFR_RNDN);
    mpfr_mul(s12.v, c.v, s.v, MPFR_RNDN), mpfr_mul(s12.v, s12.v, e.v, MPFR_RNDN);
  }
  cosineSine(view.rotationDecimal, c.v, s.v);
  // down = T (1, 0) = R (s11, s12); across = T (0, 1) = R (s12, s22); R (a, b) = (c a + s b, c b - s a).
  auto turned = [&](const mpfr_t a, const mpfr_t b, mpfr_t x, mpfr_t y) {
    mpfr_mul(x, c.v, a, MPFR_RNDN), mpfr_mul(t.v, s.v, b, MPFR_RNDN), mpfr_add(x, x, t.v, MPFR_RNDN);
    mpfr_mul(y, c.v, b, MPFR_RNDN), mpfr_mul(t.v, s.v, a, MPFR_RNDN), mpfr_sub(y, y, t.v, MPFR_RNDN);
  };
  turned(s11.v, s12.v, f.downX.v, f.downY.v);
  turned(s12.v, s22.v, f.acrossX.v, f.acrossY.v);
}

// The frame of the view, its middle taken from (fromX, fromY) (null: from 0).
void frameOf(const RenderView& view, Frame& f, mpfr_t* fromX, mpfr_t* fromY) {
  stepOf(view, f.step.v);
  matrixOf(view, f);
  Mp half(mpfr_get_prec(f.step.v));
  mpfr_div_2ui(half.v, f.step.v, 1, MPFR_RNDN);
  setDecimal(f.middleX.v, view, ViewValue::CentreX);
  setDecimal(f.middleY.v, view, ViewValue::CentreY);
  if (fromX != nullptr) mpfr_sub(f.middleX.v, f.middleX.v, *fromX, MPFR_RNDN);
  if (fromY != nullptr) mpfr_sub(f.middleY.v, f.middleY.v, *fromY, MPFR_RNDN);
  mpfr_sub(f.middleX.v, f.middleX.v, half.v, MPFR_RNDN);
  mpfr_sub(f.middleY.v, f.middleY.v, half.v, MPFR_RNDN);
}

// The place of sample i along a side of n pixels, N samples a pixel, from the middle, in
// pixels: (i / N - (n - 1) / 2) + ((i % N + 0.5) / N - 0.5), as mapSamples places them.
void placeOf(size_t i, int32_t n, int32_t samples, mpfr_t out) {
  const auto pixel = static_cast<double>(i / static_cast<size_t>(samples));
  const auto j = static_cast<double>(i % static_cast<size_t>(samples));
  mpfr_set_d(out, pixel - (n - 1) / 2.0, MPFR_RNDN);
  if (samples > 1) mpfr_add_d(out, out, (j + 0.5) / samples - 0.5, MPFR_RNDN);
}

// The four parts of a turned picture: along the rows (u) the real part gains downX u and
// the imaginary part downY u, along the columns (v) acrossX v and acrossY v, each times the
// step; the middle goes with the rows' real part and the columns' imaginary part.
template <typename T, typename Round>
void turnedParts(const RenderView& view, int32_t samples, const Frame& f, long bits, Round round,
                 std::vector<T>& rowX, std::vector<T>& rowY, std::vector<T>& columnX, std::vector<T>& columnY) {
  Mp place(bits), along(bits), part(bits);
  const auto n = static_cast<size_t>(samples);
  rowX.resize(static_cast<size_t>(view.height) * n), rowY.resize(rowX.size());
  for (size_t i = 0; i < rowX.size(); ++i) {
    placeOf(i, view.height, samples, place.v);
    mpfr_mul(along.v, place.v, f.step.v, MPFR_RNDN);
    mpfr_mul(part.v, along.v, f.downX.v, MPFR_RNDN);
    mpfr_add(part.v, part.v, f.middleX.v, MPFR_RNDN);
    rowX[i] = round(part.v);
    mpfr_mul(part.v, along.v, f.downY.v, MPFR_RNDN);
    rowY[i] = round(part.v);
  }
  columnX.resize(static_cast<size_t>(view.width) * n), columnY.resize(columnX.size());
  for (size_t k = 0; k < columnX.size(); ++k) {
    placeOf(k, view.width, samples, place.v);
    mpfr_mul(along.v, place.v, f.step.v, MPFR_RNDN);
    mpfr_mul(part.v, along.v, f.acrossX.v, MPFR_RNDN);
    columnX[k] = round(part.v);
    mpfr_mul(part.v, along.v, f.acrossY.v, MPFR_RNDN);
    mpfr_add(part.v, part.v, f.middleY.v, MPFR_RNDN);
    columnY[k] = round(part.v);
  }
}

// (u, v) = T^-1 (x, y) / step: the place in steps, down and across, of an offset (x, y).
void unturned(const Frame& f, const mpfr_t x, const mpfr_t y, mpfr_t u, mpfr_t v) {
  const long bits = mpfr_get_prec(u);
  Mp det(bits), t(bits), a(bits), b(bits);
  mpfr_mul(det.v, f.downX.v, f.acrossY.v, MPFR_RNDN);
  mpfr_mul(t.v, f.acrossX.v, f.downY.v, MPFR_RNDN);
  mpfr_sub(det.v, det.v, t.v, MPFR_RNDN);
  mpfr_mul(det.v, det.v, f.step.v, MPFR_RNDN);
  mpfr_mul(a.v, f.acrossY.v, x, MPFR_RNDN);
  mpfr_mul(t.v, f.acrossX.v, y, MPFR_RNDN);
  mpfr_sub(a.v, a.v, t.v, MPFR_RNDN);
  mpfr_mul(b.v, f.downX.v, y, MPFR_RNDN);
  mpfr_mul(t.v, f.downY.v, x, MPFR_RNDN);
  mpfr_sub(b.v, b.v, t.v, MPFR_RNDN);
  mpfr_div(u, a.v, det.v, MPFR_RNDN);
  mpfr_div(v, b.v, det.v, MPFR_RNDN);
}

bool sameMatrix(const Frame& a, const Frame& b) {
  return mpfr_equal_p(a.downX.v, b.downX.v) && mpfr_equal_p(a.downY.v, b.downY.v) &&
         mpfr_equal_p(a.acrossX.v, b.acrossX.v) && mpfr_equal_p(a.acrossY.v, b.acrossY.v);
}

}  // namespace

void stepOf(const RenderView& view, mpfr_t step) {
  Mp zoom(mpfr_get_prec(step));
  setDecimal(zoom.v, view, ViewValue::Zoom);
  mpfr_set_str(step, "0.024", 10, MPFR_RNDN);
  mpfr_div(step, step, zoom.v, MPFR_RNDN);
  mpfr_mul_ui(step, step, 180, MPFR_RNDN);
  mpfr_div_ui(step, step, static_cast<unsigned long>(std::min(view.width, view.height)), MPFR_RNDN);
}

// 0.024 x 180, exactly.
constexpr char ShorterSpanTimesZoom[] = "4.32";

void shorterSpanOf(const mpfr_t zoom, mpfr_t span) {
  Mp k(mpfr_get_prec(span) + 8);
  mpfr_set_str(k.v, ShorterSpanTimesZoom, 10, MPFR_RNDN);
  mpfr_div(span, k.v, zoom, MPFR_RNDN);
}

void zoomOfShorterSpan(const mpfr_t span, mpfr_t zoom) {
  Mp k(mpfr_get_prec(zoom) + 8);
  mpfr_set_str(k.v, ShorterSpanTimesZoom, 10, MPFR_RNDN);
  mpfr_div(zoom, k.v, span, MPFR_RNDN);
}

RenderPoints mapPoints(const RenderView& view, int32_t samples) {
  samples = std::max(samples, 1);
  if (quarterTurns(view) >= 0) return mapSamples(view, samples);
  // The points themselves, every bit the zoom and the longer side resolve and more.
  const long bits = referenceBits(view) + 64;
  Frame f(bits);
  frameOf(view, f, nullptr, nullptr);
  RenderPoints points;
  turnedParts<double>(view, samples, f, bits, [](const mpfr_t v) { return mpfr_get_d(v, MPFR_RNDN); },
                      points.rowX, points.rowY, points.columnX, points.columnY);
  return points;
}

PointOffsets offsetsOf(const RenderView& view, int32_t samples, const FloatExp& step) {
  PointOffsets o;
  samples = std::max(samples, 1);
  const int turns = quarterTurns(view);
  if (turns < 0) {
    // The differences from the reference point at the bits that resolve the view's pixels.
    const long bits = std::max(referenceBitsOf(view), referenceBits(view));
    Mp px(bits), py(bits);
    o.elsewhere = !view.referenceXDecimal.empty();
    if (o.elsewhere) {
      mpfr_set_str(px.v, view.referenceXDecimal.c_str(), 10, MPFR_RNDN);
      mpfr_set_str(py.v, view.referenceYDecimal.c_str(), 10, MPFR_RNDN);
    } else {
      setDecimal(px.v, view, ViewValue::CentreX), setDecimal(py.v, view, ViewValue::CentreY);
    }
    Frame f(bits);
    frameOf(view, f, &px.v, &py.v);
    turnedParts<FloatExp>(view, samples, f, bits, [](const mpfr_t v) { return floatExpOf(v); }, o.rowX, o.rowY,
                          o.columnX, o.columnY);
    return o;
  }
  // A whole number of quarter turns: the unturned offsets of the view with its sides
  // swapped where the turn swaps them, reversed as mapSamples reverses its points.
  RenderView unturned = view;
  const bool across = turns % 2 != 0;
  if (across) std::swap(unturned.width, unturned.height);
  std::vector<FloatExp> real, imaginary;
  o.elsewhere = offsetsFromReference(unturned, samples, real, imaginary);
  if (!o.elsewhere) {
    auto offsets = [&](int32_t n, std::vector<FloatExp>& f) {
      const size_t places = static_cast<size_t>(n) * static_cast<size_t>(samples);
      f.resize(places);
      for (size_t i = 0; i < places; ++i) {
        // mapSamples' places: the pixel's own offset (exact) and its sample's place within
        // the pixel, each times the step (the middle sample of an odd N is the pixel's own).
        const int32_t pixel = static_cast<int32_t>(i / static_cast<size_t>(samples));
        const int32_t j = static_cast<int32_t>(i % static_cast<size_t>(samples));
        const double within = samples == 1 ? 0.0 : (j + 0.5) / samples - 0.5;
        f[i] = toFloatExp(pixel - n / 2.0) * step + toFloatExp(within) * step;
      }
    };
    offsets(unturned.height, real), offsets(unturned.width, imaginary);
  }
  if (turns == 2 || turns == 3) std::reverse(real.begin(), real.end());
  if (turns == 1 || turns == 2) std::reverse(imaginary.begin(), imaginary.end());
  if (across) {
    o.columnX = std::move(real), o.rowY = std::move(imaginary);
  } else {
    o.rowX = std::move(real), o.columnY = std::move(imaginary);
  }
  return o;
}

void pointAt(const RenderView& view, double row, double column, long bits, mpfr_t x, mpfr_t y) {
  Frame f(bits);
  frameOf(view, f, nullptr, nullptr);
  Mp u(bits), v(bits), part(bits);
  mpfr_set_d(u.v, row - (view.height - 1) / 2.0, MPFR_RNDN);
  mpfr_mul(u.v, u.v, f.step.v, MPFR_RNDN);
  mpfr_set_d(v.v, column - (view.width - 1) / 2.0, MPFR_RNDN);
  mpfr_mul(v.v, v.v, f.step.v, MPFR_RNDN);
  // (x, y) = M + T (u, v).
  mpfr_mul(part.v, u.v, f.downX.v, MPFR_RNDN);
  mpfr_add(x, f.middleX.v, part.v, MPFR_RNDN);
  mpfr_mul(part.v, v.v, f.acrossX.v, MPFR_RNDN);
  mpfr_add(x, x, part.v, MPFR_RNDN);
  mpfr_mul(part.v, u.v, f.downY.v, MPFR_RNDN);
  mpfr_add(y, f.middleY.v, part.v, MPFR_RNDN);
  mpfr_mul(part.v, v.v, f.acrossY.v, MPFR_RNDN);
  mpfr_add(y, y, part.v, MPFR_RNDN);
}

void placeOf(const RenderView& view, const mpfr_t x, const mpfr_t y, long bits, double& row, double& column) {
  Frame f(bits);
  frameOf(view, f, nullptr, nullptr);
  Mp dx(bits), dy(bits), u(bits), v(bits);
  mpfr_sub(dx.v, x, f.middleX.v, MPFR_RNDN);
  mpfr_sub(dy.v, y, f.middleY.v, MPFR_RNDN);
  unturned(f, dx.v, dy.v, u.v, v.v);
  mpfr_add_d(u.v, u.v, (view.height - 1) / 2.0, MPFR_RNDN);
  mpfr_add_d(v.v, v.v, (view.width - 1) / 2.0, MPFR_RNDN);
  row = mpfr_get_d(u.v, MPFR_RNDN), column = mpfr_get_d(v.v, MPFR_RNDN);
}

PixelMap pixelMapOf(const RenderView& from, const RenderView& onto, long bits) {
  PixelMap m;
  Mp x(bits), y(bits);
  pointAt(from, 0.0, 0.0, bits, x.v, y.v);
  placeOf(onto, x.v, y.v, bits, m.row0, m.column0);
  Frame a(bits), b(bits);
  frameOf(from, a, nullptr, nullptr);
  frameOf(onto, b, nullptr, nullptr);
  Mp ratio(bits), u(bits), v(bits), dx(bits), dy(bits);
  mpfr_div(ratio.v, a.step.v, b.step.v, MPFR_RNDN);
  if (sameMatrix(a, b)) {
    m.rowDown = m.columnAcross = mpfr_get_d(ratio.v, MPFR_RNDN);
    m.rowAcross = m.columnDown = 0.0;
    return m;
  }
  // A step down `from`'s rows and one across, as places on `onto`.
  auto along = [&](const mpfr_t stepX, const mpfr_t stepY, double& down, double& across) {
    mpfr_mul(dx.v, stepX, a.step.v, MPFR_RNDN);
    mpfr_mul(dy.v, stepY, a.step.v, MPFR_RNDN);
    unturned(b, dx.v, dy.v, u.v, v.v);
    down = mpfr_get_d(u.v, MPFR_RNDN), across = mpfr_get_d(v.v, MPFR_RNDN);
  };
  along(a.downX.v, a.downY.v, m.rowDown, m.columnDown);
  along(a.acrossX.v, a.acrossY.v, m.rowAcross, m.columnAcross);
  return m;
}
