// A direct iteration's view as the renderer's view of the same decimals, for the tests and
// benchmarks that hold the renderer's deep pictures against direct iteration.
#pragma once

#include "render/view.h"
#include "tests/support/direct.h"

inline RenderView renderViewOf(const DirectView& d) {
  RenderView v;
  setViewValue(v, ViewValue::CentreX, d.x);
  setViewValue(v, ViewValue::CentreY, d.y);
  setViewValue(v, ViewValue::Zoom, d.zoom);
  if (d.julia) {
    setViewValue(v, ViewValue::JuliaX, d.juliaX);
    setViewValue(v, ViewValue::JuliaY, d.juliaY);
    v.julia = true;
  }
  v.limit = static_cast<int32_t>(d.limit), v.width = d.width, v.height = d.height;
  v.rotationDecimal = d.rotation;
  v.stretchDecimal = d.stretch, v.stretchAngleDecimal = d.stretchAngle;
  if (!d.formula.empty())
    v.formula = *formulaOf(d.formula == "multibrot" ? "multibrot:" + std::to_string(d.power) : d.formula);
  return v;
}
