// A view's values from their decimals, the pinned mapping from pixels to points (unturned
// and by whole quarter turns, by repeated addition; render/mapping.cpp forms any other turn),
// and the checks of a turn and a stretch.
#include "render/view.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "fractal/params.h"
#include "render/decimal.h"
#include "render/kernel.h"

namespace {
struct ViewField {
  double RenderView::*value;
  std::string RenderView::*decimal;
};
ViewField fieldOf(ViewValue which) {
  switch (which) {
    case ViewValue::CentreX:
      return {&RenderView::centreX, &RenderView::centreXDecimal};
    case ViewValue::CentreY:
      return {&RenderView::centreY, &RenderView::centreYDecimal};
    case ViewValue::JuliaX:
      return {&RenderView::juliaX, &RenderView::juliaXDecimal};
    case ViewValue::JuliaY:
      return {&RenderView::juliaY, &RenderView::juliaYDecimal};
    case ViewValue::Zoom:
      break;
  }
  return {&RenderView::zoom, &RenderView::zoomDecimal};
}
}  // namespace

void setViewValue(RenderView& view, ViewValue which, std::string_view decimal) {
  const ViewField field = fieldOf(which);
  view.*field.value = nearestDouble(decimal).value_or(0.0);
  view.*field.decimal = std::string(decimal);
}

std::string decimalOf(const RenderView& view, ViewValue which) {
  const ViewField field = fieldOf(which);
  const std::string& text = view.*field.decimal;
  return text.empty() ? shortestDecimal(view.*field.value) : text;
}

RenderView viewOfParams(const FractalParams& params) {
  RenderView view;
  view.centreX = params.centreX;
  view.centreY = params.centreY;
  view.juliaX = params.juliaX;
  view.juliaY = params.juliaY;
  view.julia = params.juliaMode != FractalMode::Mandelbrot;
  // The zoom exactly as a plot forms it, so that 180x180 gives the plot's own step.
  view.zoom = static_cast<double>(plotZoom(params));
  view.limit = std::max<int32_t>(params.iterationLimit, 1);
  return view;
}

std::vector<double> axisPoints(double centre, int32_t n, double step, int32_t samples) {
  // Repeated addition, not the index times the step: the plot's own points at 180x180.
  std::vector<double> pixels(static_cast<size_t>(n));
  double v = centre - (n / 2.0) * step;
  for (double& p : pixels) p = v, v = v + step;
  if (samples <= 1) return pixels;
  const size_t count = static_cast<size_t>(samples);
  std::vector<double> offsets(count);
  for (size_t j = 0; j < count; ++j) offsets[j] = ((static_cast<double>(j) + 0.5) / samples - 0.5) * step;
  std::vector<double> points;
  points.reserve(pixels.size() * count);
  for (const double p : pixels)
    for (const double o : offsets) points.push_back(p + o);
  return points;
}

RenderPoints mapView(const RenderView& view) { return mapSamples(view, 1); }

int coreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

double pixelStep(const RenderView& view) {
  const double shorter = static_cast<double>(std::min(view.width, view.height));
  return (0.024 / view.zoom) * (180.0 / shorter);
}

RenderPoints mapSamples(const RenderView& view, int32_t samples) {
  const double step = pixelStep(view);
  const int turns = std::max(quarterTurns(view), 0);
  // The real parts run along the unturned picture's rows: across the columns once turned
  // by a quarter, the imaginary parts down the rows; a half turn reverses both.
  const bool across = turns % 2 != 0;
  std::vector<double> real = axisPoints(view.centreX, across ? view.width : view.height, step, samples);
  std::vector<double> imaginary = axisPoints(view.centreY, across ? view.height : view.width, step, samples);
  if (turns == 2 || turns == 3) std::reverse(real.begin(), real.end());
  if (turns == 1 || turns == 2) std::reverse(imaginary.begin(), imaginary.end());
  RenderPoints points;
  if (across) {
    points.columnX = std::move(real), points.rowY = std::move(imaginary);
  } else {
    points.rowX = std::move(real), points.columnY = std::move(imaginary);
  }
  return points;
}

bool isRotation(std::string_view text) {
  return text.size() <= MaxRotationLength && isDecimal(text) && decimalMagnitude(text) <= 6.0 &&
         std::fabs(*nearestDouble(text)) <= 360000.0;
}

bool isStretch(std::string_view text) {
  if (text.size() > MaxRotationLength || !isDecimal(text) || decimalMagnitude(text) > 3.0) return false;
  const double a = *nearestDouble(text);
  return a >= 1.0 / 64.0 && a <= 64.0;
}

int quarterTurns(const RenderView& view) {
  if (!view.stretchDecimal.empty()) return -1;
  std::string_view text = view.rotationDecimal;
  if (text.empty() || !isRotation(text)) return 0;
  // value = digits x 10^power, from the text alone: a whole number of degrees is exactly one
  // when no digit that is not 0 stands below the units.
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  const size_t e = std::min(text.find('e'), text.find('E'));
  int64_t power = 0;
  if (e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    const bool down = exponent[0] == '-';
    if (exponent[0] == '+' || exponent[0] == '-') exponent.remove_prefix(1);
    for (const char c : exponent) power = std::min<int64_t>(power * 10 + (c - '0'), int64_t{1} << 40);
    if (down) power = -power;
    text = text.substr(0, e);
  }
  std::string digits;
  for (const char c : text) {
    if (c == '.')
      power -= static_cast<int64_t>(text.size() - 1 - text.find('.'));
    else
      digits += c;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++power;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  if (power < 0) return -1;
  // At most 360000 degrees: a few digits and places.
  int64_t degrees = 0;
  for (const char c : digits) degrees = degrees * 10 + (c - '0');
  for (int64_t p = 0; p < power; ++p) degrees *= 10;
  degrees %= 360;
  if (negative) degrees = (360 - degrees) % 360;
  return degrees % 90 == 0 ? static_cast<int>(degrees / 90) : -1;
}
