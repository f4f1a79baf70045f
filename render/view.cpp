// The pinned mapping from pixels to points, and the plain scalar loop every faster path equals.
#include "render/view.h"

#include <sched.h>

#include <algorithm>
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

RenderPoints mapView(const RenderView& view) {
  const double step = pixelStep(view);
  RenderPoints points;
  points.rowX.resize(static_cast<size_t>(view.height));
  points.columnY.resize(static_cast<size_t>(view.width));
  // Repeated addition, not the index times the step: the plot's own points at 180x180.
  double x = view.centreX - (view.height / 2.0) * step;
  for (double& row : points.rowX) row = x, x = x + step;
  double y = view.centreY - (view.width / 2.0) * step;
  for (double& column : points.columnY) column = y, y = y + step;
  return points;
}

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
  RenderPoints pixels = mapView(view);
  if (samples <= 1) return pixels;
  const size_t n = static_cast<size_t>(samples);
  const double step = pixelStep(view);
  std::vector<double> offsets(n);
  for (size_t j = 0; j < n; ++j) offsets[j] = ((static_cast<double>(j) + 0.5) / samples - 0.5) * step;
  RenderPoints points;
  points.rowX.reserve(pixels.rowX.size() * n);
  for (const double x : pixels.rowX)
    for (const double o : offsets) points.rowX.push_back(x + o);
  points.columnY.reserve(pixels.columnY.size() * n);
  for (const double y : pixels.columnY)
    for (const double o : offsets) points.columnY.push_back(y + o);
  return points;
}
