// The option values both programs take, and the colour options they make.
#include "render/values.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/filehead.h"
#include "platform/printable.h"
#include "render/decimal.h"
#include "render/kernel.h"

namespace {

// Each name accepted here must also pass the --colouring rule, which calls this same function.
// colourOptionsOfValues relies on that and dereferences the result without a check.
std::optional<ColouringKind> kindOf(std::string_view text) {
  if (text == "bands") return ColouringKind::Bands;
  if (text == "smooth") return ColouringKind::Smooth;
  if (text == "distance") return ColouringKind::Distance;
  return std::nullopt;
}

// "S" or "log:S", S a finite number above 0: whether logarithmic, and S; "auto" none.
std::optional<std::pair<bool, double>> scaleOf(std::string_view text) {
  // The 0 cannot be mistaken for a given scale, since parsed ones must be above 0.
  // colourOptionsOfValues handles "auto" before it calls here, so this pair serves the rule's
  // acceptance test and never becomes a scale.
  if (text == "auto") return std::pair{true, 0.0};
  // "log:2.5" gives {true, 2.5} and "2.5" gives {false, 2.5}.
  const bool logarithmic = text.starts_with("log:");
  const auto s = numberOf<double>(logarithmic ? text.substr(4) : text);
  if (!s || !std::isfinite(*s) || !(*s > 0.0)) return std::nullopt;
  return std::pair{logarithmic, *s};
}

// The gradient --palette names: a built-in one, a .map file or a gradient file.
bool gradientOfOption(const std::string& name, Gradient& gradient, std::string& reason) {
  // Built-in names come first, so a file of the same name is reached only through a path spelled
  // differently, such as one with a directory.
  if (builtInGradient(name, gradient)) return true;
  constexpr size_t MaxPaletteBytes = size_t{1} << 20;
  std::vector<uint8_t> bytes(MaxPaletteBytes);
  const FileHead head = readFileHead(name.c_str(), bytes.data(), bytes.size());
  if (head.outcome != FileHead::Read) {
    reason = head.outcome == FileHead::NotRegular ? "not a regular file" : std::strerror(head.error);
    // Only a name that does not exist gets the list of built-in gradients, as it may be a
    // misspelling of one; other failures concern a file that is there.
    if (head.outcome == FileHead::CannotOpen && head.error == ENOENT) {
      reason += " (nor a built-in one:";
      for (const std::string& n : gradientNames()) reason += " " + n;
      reason += ")";
    }
    return false;
  }
  // A full buffer cannot tell a file of exactly 1048576 bytes from a longer one whose end was cut
  // off, so both are refused rather than parsed in part.
  if (head.size == bytes.size()) {
    reason = "a palette file is at most 1 MB long";
    return false;
  }
  const std::string text(reinterpret_cast<const char*>(bytes.data()), head.size);
  const bool map = name.ends_with(".map") || name.ends_with(".MAP");
  return map ? readMapText(text, gradient, reason) : readGradientText(text, gradient, reason);
}

}  // namespace

bool wholeIn(std::string_view text, int32_t low, int32_t high) {
  const auto n = numberOf<int32_t>(text);
  return n && *n >= low && *n <= high;
}

// Splits at the first comma and returns the two texts, not the doubles used to check them, so that
// digits beyond a double's precision survive for deep views. The bound of 1e300 also turns away
// infinities and NaN.
std::optional<std::pair<std::string, std::string>> pointOf(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view x = text.substr(0, comma), y = text.substr(comma + 1);
  auto finite = [](std::string_view t) {
    const auto v = nearestDouble(t);
    return v && std::fabs(*v) < 1e300;
  };
  if (!finite(x) || !finite(y)) return std::nullopt;
  return std::pair{std::string(x), std::string(y)};
}

std::optional<std::pair<std::string, std::string>> stretchOf(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view a = text.substr(0, comma), angle = text.substr(comma + 1);
  if (!isStretch(a) || !isRotation(angle)) return std::nullopt;
  return std::pair{std::string(a), std::string(angle)};
}

// The lower bound is tested on the nearest double, but the upper one on the decimal text itself,
// so it does not depend on what a double can hold.
bool isZoom(std::string_view text) {
  const auto z = nearestDouble(text);
  return z && text[0] != '-' && *z >= 1e-300 && decimalAtMostPowerOfTen(text, MaxZoomPower);
}

// Without an 'x' the one number serves for both sides: "640" gives 640 by 640, "640x480" gives 640
// by 480. Both sides must lie in 1 to most.
std::optional<std::pair<int32_t, int32_t>> sizeOf(std::string_view text, int32_t most) {
  const size_t x = text.find('x');
  const auto w = numberOf<int32_t>(text.substr(0, x));
  const auto h = x == std::string_view::npos ? w : numberOf<int32_t>(text.substr(x + 1));
  auto fits = [most](const std::optional<int32_t>& v) { return v && *v >= 1 && *v <= most; };
  if (!fits(w) || !fits(h)) return std::nullopt;
  return std::pair{*w, *h};
}

// Each row holds an option's name, its test, the words that end the "is not" message, and the
// member that keeps its text. The tests must stay as strict as the parsing in
// colourOptionsOfValues, which does not check again. --palette takes any text here because only
// loading the gradient can tell whether it is usable.
const std::vector<ColourValueRule> ColourValueRules = {
    {"--colouring", [](std::string_view t) { return kindOf(t).has_value(); }, "one of bands, smooth and distance",
     &ColourValues::colouring},
    {"--palette", [](std::string_view) { return true; }, "a palette", &ColourValues::palette},
    {"--palette-offset",
     [](std::string_view t) {
       const auto v = numberOf<double>(t);
       return v && std::isfinite(*v);
     },
     "a real number", &ColourValues::paletteOffset},
    {"--palette-scale", [](std::string_view t) { return scaleOf(t).has_value(); },
     "a number above 0, log: and one, or auto", &ColourValues::paletteScale},
    {"--interior",
     [](std::string_view t) {
       Rgb c;
       return colourOfText(std::string(t), c);
     },
     "#RRGGBB, black or white", &ColourValues::interior},
    {"--samples", [](std::string_view t) { return wholeIn(t, 1, MaxSamples); }, "a whole number 1 to 16",
     &ColourValues::samples},
    {"--depth", [](std::string_view t) { return t == "8" || t == "16"; }, "8 or 16", &ColourValues::depth},
};

const ColourValueRule* colourRuleOf(std::string_view name) {
  for (const ColourValueRule& rule : ColourValueRules)
    if (name == rule.name) return &rule;
  return nullptr;
}

// Takes the words as name and value pairs. A repeated option overwrites its earlier value, and on
// failure the pairs before the bad one remain stored in values.
bool colourValuesOfWords(const std::vector<std::string>& words, ColourValues& values, std::string& reason) {
  for (size_t i = 0; i < words.size(); i += 2) {
    const ColourValueRule* rule = colourRuleOf(words[i]);
    if (rule == nullptr) {
      reason = "unknown option '" + printableText(words[i], 200) + "'";
      return false;
    }
    if (i + 1 == words.size()) {
      reason = std::string(rule->name) + " needs a value";
      return false;
    }
    if (!rule->accepts(words[i + 1])) {
      reason = std::string(rule->name) + ": '" + printableText(words[i + 1], 200) + "' is not " + rule->wanted;
      return false;
    }
    values.*(rule->value) = words[i + 1];
  }
  return true;
}

// Answers -1 to go on, 1 when a palette cannot be read and 2 for a usage error. The values must
// have passed ColourValueRules already; an empty text means the option was not given.
int colourOptionsOfValues(const ColourValues& values, const std::string& stops, ColourOptions& colours,
                          std::string& reason) {
  colours.kind = values.colouring.empty() ? ColouringKind::Bands : *kindOf(values.colouring);
  colours.samples = values.samples.empty() ? 1 : *numberOf<int32_t>(values.samples);
  colours.depth = values.depth.empty() ? 8 : *numberOf<int32_t>(values.depth);
  if (colours.kind == ColouringKind::Bands) {
    // Bands take no gradient settings, so giving one is an error rather than silently ignored;
    // --samples and --depth remain allowed. With several given, the first in table order is named.
    for (const ColourValueRule& rule : ColourValueRules) {
      const std::string_view name = rule.name;
      if ((name == "--palette" || name == "--palette-offset" || name == "--palette-scale" || name == "--interior") &&
          !(values.*(rule.value)).empty()) {
        reason = std::string(rule.name) + " needs --colouring smooth or distance";
        return 2;
      }
    }
  } else {
    colours.paletteName = values.palette.empty() ? "program" : values.palette;
    // Stops passed along with the values take precedence: the palette's name is kept, but neither
    // a built-in gradient nor a file is looked up for it.
    if (!stops.empty()) {
      if (!readGradientText(stops, colours.gradient, reason)) {
        reason = "its palette: " + reason;
        return 1;
      }
    } else if (!gradientOfOption(colours.paletteName, colours.gradient, reason)) {
      reason = "cannot read palette " + printableText(colours.paletteName) + ": " + reason;
      return 1;
    }
    // The fixed default stands where the picture's values cannot say (one flat colour).
    colours.scale = colours.paletteName == "program" ? 15.0 : 24.0;
    colours.autoScale = values.paletteScale.empty() || values.paletteScale == "auto";
    // For "log:8" this sets logarithmic to true and replaces the default scale with 8; under auto
    // both keep what they held.
    if (!colours.autoScale) std::tie(colours.logarithmic, colours.scale) = *scaleOf(values.paletteScale);
    if (!values.paletteOffset.empty()) colours.offset = *numberOf<double>(values.paletteOffset);
    colours.offsetGiven = !values.paletteOffset.empty();
    if (!values.interior.empty()) colourOfText(values.interior, colours.interior);
  }
  return -1;
}
