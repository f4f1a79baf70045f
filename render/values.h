// The option values the renderer and the movie maker both take, read by one set of readers:
// each takes the text as given and says whether it is such a value (and which), so that
// `--size 320` or `--samples 3` means one thing to both programs. The colour options are
// read into ColourOptions here too, from the command line or from the words a movie's
// recipe keeps.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/colouring.h"
#include "render/view.h"

// A whole decimal number (or, for a floating type, any number from_chars reads), nothing
// before or after it.
template <typename T>
std::optional<T> numberOf(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}
// A whole number from low to high.
bool wholeIn(std::string_view text, int32_t low, int32_t high);
// "X,Y": two decimals whose doubles are finite, kept as written.
std::optional<std::pair<std::string, std::string>> pointOf(std::string_view text);
// "A,ANGLE": a stretch's factor and its direction in degrees, kept as written.
std::optional<std::pair<std::string, std::string>> stretchOf(std::string_view text);
// A zoom: a positive decimal from 1e-300 up to about 10^MaxZoomPower ("1e1000").
bool isZoom(std::string_view text);
// "W" for a square or "WxH", each 1 to most.
std::optional<std::pair<int32_t, int32_t>> sizeOf(std::string_view text, int32_t most = MaxRenderSide);

// The colour options' values as given, each empty where it is not.
struct ColourValues {
  std::string colouring, palette, paletteOffset, paletteScale, interior, samples, depth;
};
// Each colour option: its name, whether a text is a value of it, what one is (for the words
// that refuse another), and where ColourValues keeps it.
struct ColourValueRule {
  const char* name;
  bool (*accepts)(std::string_view text);
  const char* wanted;
  std::string ColourValues::*value;
};
extern const std::vector<ColourValueRule> ColourValueRules;
// The rule of the option of that name, or null.
const ColourValueRule* colourRuleOf(std::string_view name);

// The colour options of "--name value" words, each checked as the command line checks it;
// false and the one line that says why otherwise (an unknown name as CLI11 says it).
bool colourValuesOfWords(const std::vector<std::string>& words, ColourValues& values, std::string& reason);
// What the values make: the kind, the gradient (its stops from `stops` when given, a
// gradient file's text, else the palette option's: a built-in one or a file), the scale,
// offset, interior, samples and depth. -1 when they make colours; otherwise 1 (a palette
// that cannot be read) or 2 (options that do not go together) and the reason.
int colourOptionsOfValues(const ColourValues& values, const std::string& stops, ColourOptions& colours,
                          std::string& reason);
