// Views of a movie: the one-line form, and the files the renderer reads.
#include "movie/view.h"

#include <cmath>
#include <set>
#include <sstream>

#include "fractal/params.h"
#include "platform/printable.h"
#include "render/decimal.h"
#include "render/viewfile.h"

namespace {

// A decimal the renderer takes for a centre or Julia constant: below 1e300 across.
bool finiteDecimal(const std::string& text) {
  const auto value = nearestDouble(text);
  // The double serves only for this range test: callers keep the text itself, so digits past a
  // double's precision are not lost.
  return value && std::fabs(*value) < 1e300;
}

// "X,Y" as two such decimals.
bool pairOf(const std::string& text, std::string& x, std::string& y) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  // x and y are overwritten even when the result is false, so a caller may use them only after
  // true.
  x = text.substr(0, comma);
  y = text.substr(comma + 1);
  return finiteDecimal(x) && finiteDecimal(y);
}

// A zoom the renderer takes: from 1e-300 to 10^MaxZoomPower.
bool zoomIsPositive(const std::string& zoom) {
  const auto value = nearestDouble(zoom);
  // The lower bound is tested on the nearest double, the upper one on the decimal's own text.
  return value && zoom[0] != '-' && *value >= 1e-300 && decimalAtMostPowerOfTen(zoom, MaxZoomPower);
}

}  // namespace

// Both readers below start from this view, so a changed default in FractalParams also changes what
// a line without an optional key means.
RenderView startUpView() { return viewOfParams(FractalParams{}); }

std::optional<RenderView> viewOfLine(const std::string& line, std::string& reason) {
  RenderView view = startUpView();
  std::istringstream words(line);
  std::string word, x, y;
  bool centre = false, zoom = false;
  std::set<std::string> given;
  while (words >> word) {
    const size_t eq = word.find('=');
    // A word without '=' becomes a key with an empty value: a bare "centre" has no comma for
    // pairOf and ends in the refusal below.
    const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
    // As in a view file, each key once: a second would silently win.
    if (eq != std::string::npos && !given.insert(key).second) {
      reason = "'" + printableText(key) + "' is given twice in the view line";
      return std::nullopt;
    }
    // Each branch tests key and value together, so a known key with a bad value falls through to
    // the same refusal as an unknown key.
    if (key == "centre" && pairOf(value, x, y)) {
      setViewValue(view, ViewValue::CentreX, x);
      setViewValue(view, ViewValue::CentreY, y);
      centre = true;
    } else if (key == "julia" && pairOf(value, x, y)) {
      setViewValue(view, ViewValue::JuliaX, x);
      setViewValue(view, ViewValue::JuliaY, y);
      view.julia = true;
    } else if (key == "zoom" && zoomIsPositive(value)) {
      setViewValue(view, ViewValue::Zoom, value);
      zoom = true;
    } else if (key == "formula" && formulaOf(value)) {
      view.formula = *formulaOf(value);
    } else if (key == "rotate" && isRotation(value)) {
      view.rotationDecimal = value;
    } else if (key == "stretch" && value.find(',') != std::string::npos &&
               isStretch(value.substr(0, value.find(','))) && isRotation(value.substr(value.find(',') + 1))) {
      // The first comma divides the value: "2,45" gives stretch "2" and angle "45", both kept as
      // text.
      view.stretchDecimal = value.substr(0, value.find(','));
      view.stretchAngleDecimal = value.substr(value.find(',') + 1);
    } else if (key == "limit" && !value.empty() && value.size() < 10 &&
               value.find_first_not_of("0123456789") == std::string::npos && std::stol(value) >= 1 &&
               std::stol(value) <= MaxRenderLimit) {
      // At most nine digits and no sign reach std::stol, so the largest is 999999999, which
      // neither throws nor overflows an int32_t.
      view.limit = static_cast<int32_t>(std::stol(value));
    } else {
      reason = "'" + printableText(word) + "' is not centre=X,Y, zoom=Z (1e-300 to 1e" +
               std::to_string(MaxZoomPower) + "), limit=N (1 to " + std::to_string(MaxRenderLimit) +
               "), julia=X,Y, formula=NAME (" + formulaNames() + "), rotate=DEGREES (-360000 to 360000) "
               "or stretch=A,ANGLE (A 1/64 to 64)";
      return std::nullopt;
    }
  }
  // An empty line also ends here, as no word has set either flag.
  if (!centre || !zoom) {
    reason = "a view line needs centre=X,Y and zoom=Z";
    return std::nullopt;
  }
  return view;
}

std::string lineOfView(const RenderView& view) {
  // recipeText writes this line for each stop and prepareWork compares recipes as text, so a
  // change of order or spelling here makes existing work folders count as another movie's.
  std::string line = "centre=" + decimalOf(view, ViewValue::CentreX) + "," + decimalOf(view, ViewValue::CentreY) +
                     " zoom=" + decimalOf(view, ViewValue::Zoom) + " limit=" + std::to_string(view.limit);
  if (view.julia) line += " julia=" + decimalOf(view, ViewValue::JuliaX) + "," + decimalOf(view, ViewValue::JuliaY);
  if (view.formula != Formula{}) line += " formula=" + nameOf(view.formula);
  if (!view.rotationDecimal.empty()) line += " rotate=" + view.rotationDecimal;
  // The angle is written only beside a stretch; without one it is dropped.
  if (!view.stretchDecimal.empty()) line += " stretch=" + view.stretchDecimal + "," + view.stretchAngleDecimal;
  return line;
}

std::optional<RenderView> readMovieView(const std::string& source, std::string& reason) {
  // The slash tells a path from a line: "a=b.toml" is read as a view line, "./a=b.toml" as a file.
  if (source.find('=') != std::string::npos && source.find('/') == std::string::npos)
    return viewOfLine(source, reason);
  RenderView view = startUpView();
  if (!readViewSource(source, view, reason)) return std::nullopt;
  // A frame's reference belongs to its movie: a stop's frames choose their own.
  view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  return view;
}
