// The explorer's moves in MPFR: a point under the pointer, a zoom about it, a drag, and the
// shift between two views that the preview draws by.
#include "explore/engine_view.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "render/decimal.h"
#include "render/mapping.h"
#include "render/mpnumber.h"
#include "render/reference.h"

namespace {

// The decimal of v with `digits` significant digits, trailing zeros dropped: plain for
// magnitudes people read as such, with an exponent otherwise.
std::string decimalText(const mpfr_t v, size_t digits) {
  if (mpfr_zero_p(v)) return "0";
  mpfr_exp_t exponent = 0;
  char* raw = mpfr_get_str(nullptr, &exponent, 10, std::max<size_t>(digits, 2), v, MPFR_RNDN);
  std::string s(raw);
  mpfr_free_str(raw);
  const bool negative = s[0] == '-';
  std::string d = negative ? s.substr(1) : s;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  // value = 0.d * 10^exponent
  std::string out = negative ? "-" : "";
  const long e = static_cast<long>(exponent);
  if (e > 0 && e <= 20) {
    if (static_cast<long>(d.size()) <= e) {
      out += d + std::string(static_cast<size_t>(e) - d.size(), '0');
    } else {
      out += d.substr(0, static_cast<size_t>(e)) + "." + d.substr(static_cast<size_t>(e));
    }
  } else if (e <= 0 && e > -6) {
    out += "0." + std::string(static_cast<size_t>(-e), '0') + d;
  } else {
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    out += "e" + std::to_string(e - 1);
  }
  return out;
}

// The pixel step of the view at the number's bits, as the renderer forms it from the decimals.
void stepOf(Mp& step, const RenderView& view) { stepOf(view, step.v); }

// Digits enough for a centre value of this view: its step resolved to a few millionths.
size_t centreDigits(const mpfr_t value, const mpfr_t step) {
  const long top = mpfr_zero_p(value) ? 0 : std::max<long>(0, mpfr_get_exp(value));
  const long bottom = mpfr_get_exp(step);
  const double bits = static_cast<double>(top - bottom) + 24.0;
  return static_cast<size_t>(std::ceil(bits * 0.30103)) + 2;
}

long workingBits(const RenderView& a) { return referenceBits(a) + 32; }

}  // namespace

RenderView viewOnScreen(RenderView view, ScreenSize screen) {
  view.width = screen.width;
  view.height = screen.height;
  view.rotationDecimal = ScreenTurn;
  return view;
}

ScreenSize screenOf(const RenderView& view) { return {view.width, view.height}; }

MoveResult movedBy(const RenderView& view, double right, double up, double factor) {
  MoveResult result;
  result.view = view;
  RenderView& to = result.view;
  // The zoom first: the new view's depth sets the bits of everything else.
  {
    Mp zoom(80), most(80), least(80);
    setDecimal(zoom, view, ViewValue::Zoom);
    mpfr_mul_d(zoom.v, zoom.v, factor, MPFR_RNDN);
    mpfr_set_str(most.v, ("1e" + std::to_string(MaxZoomPower)).c_str(), 10, MPFR_RNDN);
    mpfr_set_d(least.v, LeastZoom, MPFR_RNDN);
    std::string text;
    if (mpfr_cmp(zoom.v, most.v) > 0) {
      text = "1e" + std::to_string(MaxZoomPower), result.stopped = true;
    } else if (mpfr_cmp(zoom.v, least.v) < 0) {
      text = shortestDecimal(LeastZoom), result.stopped = true;
    } else {
      text = factor == 1.0 ? decimalOf(view, ViewValue::Zoom) : decimalText(zoom.v, 17);
    }
    setViewValue(to, ViewValue::Zoom, text);
  }
  if (right != 0.0 || up != 0.0) {
    const long bits = std::max(workingBits(view), workingBits(to));
    Mp step(bits), x(bits), y(bits), newStep(bits);
    stepOf(step, view);
    stepOf(newStep, to);
    setDecimal(x, view, ViewValue::CentreX);
    setDecimal(y, view, ViewValue::CentreY);
    Mp d(bits);
    mpfr_mul_d(d.v, step.v, right, MPFR_RNDN);
    mpfr_add(x.v, x.v, d.v, MPFR_RNDN);
    mpfr_mul_d(d.v, step.v, up, MPFR_RNDN);
    mpfr_add(y.v, y.v, d.v, MPFR_RNDN);
    setViewValue(to, ViewValue::CentreX, decimalText(x.v, centreDigits(x.v, newStep.v)));
    setViewValue(to, ViewValue::CentreY, decimalText(y.v, centreDigits(y.v, newStep.v)));
  }
  // A view moved is drawn from a reference of its own unless whoever draws it says otherwise.
  to.referenceXDecimal.clear(), to.referenceYDecimal.clear(), to.referencePrecision = 0;
  return result;
}

MoveResult zoomedAbout(const RenderView& view, double x, double y, double factor) {
  const ScreenSize s = screenOf(view);
  // The point under (x, y) is the centre and (x - W/2, H/2 - 1 - y) steps; it stays under the
  // pointer when the centre moves a share (1 - 1/factor) of the way to it.
  const double towards = 1.0 - 1.0 / factor;
  const double right = (x - s.width / 2.0) * towards;
  const double up = (s.height / 2.0 - 1.0 - y) * towards;
  return movedBy(view, right, up, factor);
}

MoveResult panned(const RenderView& view, double dx, double dy) { return movedBy(view, -dx, dy, 1.0); }

DecimalPoint pointAt(const RenderView& view, double x, double y) {
  const ScreenSize s = screenOf(view);
  const RenderView at = movedBy(view, x - s.width / 2.0, s.height / 2.0 - 1.0 - y, 1.0).view;
  return {decimalOf(at, ViewValue::CentreX), decimalOf(at, ViewValue::CentreY)};
}

ViewShift shiftBetween(const RenderView& from, const RenderView& to) {
  ViewShift shift;
  const long bits = std::max(workingBits(from), workingBits(to));
  Mp a(bits), b(bits), step(bits), toStep(bits);
  stepOf(step, from);
  stepOf(toStep, to);
  setDecimal(a, from, ViewValue::CentreX);
  setDecimal(b, to, ViewValue::CentreX);
  mpfr_sub(b.v, b.v, a.v, MPFR_RNDN);
  mpfr_div(b.v, b.v, step.v, MPFR_RNDN);
  shift.right = mpfr_get_d(b.v, MPFR_RNDN);
  setDecimal(a, from, ViewValue::CentreY);
  setDecimal(b, to, ViewValue::CentreY);
  mpfr_sub(b.v, a.v, b.v, MPFR_RNDN);
  mpfr_div(b.v, b.v, step.v, MPFR_RNDN);
  shift.down = mpfr_get_d(b.v, MPFR_RNDN);
  mpfr_div(b.v, toStep.v, step.v, MPFR_RNDN);
  shift.scale = mpfr_get_d(b.v, MPFR_RNDN);
  shift.valid = std::isfinite(shift.right) && std::isfinite(shift.down) && std::fabs(shift.right) < 1e9 &&
                std::fabs(shift.down) < 1e9 && shift.scale > 0.0 && shift.scale < 1e9 &&
                from.julia == to.julia;
  return shift;
}
