// Decimal syntax by hand, the nearest double by the C library's correctly rounded reader.
#include "render/decimal.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace {
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

bool isDecimal(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && digit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && digit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

std::optional<double> nearestDouble(std::string_view text) {
  if (!isDecimal(text)) return std::nullopt;
  // from_chars takes no leading '+', and says out of range rather than saturating.
  if (text[0] == '+') text.remove_prefix(1);
#if defined(__EMSCRIPTEN__)
  // The page's C++ library has no from_chars for doubles; its strtod rounds correctly too.
  const std::string copy(text);
  const double v = std::strtod(copy.c_str(), nullptr);
  if (std::isinf(v)) return std::copysign(DBL_MAX, v);
  return v;
#else
  double value = 0.0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: which one the exponent's sign and size tell,
    // so strtod (which says so by HUGE_VAL or 0) decides from a terminated copy.
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(v)) return std::copysign(DBL_MAX, v);
    return std::copysign(0.0, text[0] == '-' ? -1.0 : 1.0);
  }
  if (error != std::errc() || at != text.data() + text.size()) return std::nullopt;
  return value;
#endif
}

std::string shortestDecimal(double value) {
  char text[64];
#if defined(__EMSCRIPTEN__)
  // No to_chars for doubles there either: the fewest digits that read back (in %g's form).
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
#else
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
#endif
}

double decimalMagnitude(std::string_view text) {
  constexpr double Nothing = -1e300;
  if (!isDecimal(text)) return Nothing;
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  const size_t e = std::min(text.find('e'), text.find('E'));
  const std::string_view digits = text.substr(0, e);
  const size_t dot = digits.find('.');
  const std::string_view whole = digits.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
  // The power of ten of the first digit that is not 0.
  int64_t place = 0;
  bool found = false;
  for (size_t k = 0; k < whole.size() && !found; ++k)
    if (whole[k] != '0') place = static_cast<int64_t>(whole.size() - 1 - k), found = true;
  for (size_t k = 0; k < fraction.size() && !found; ++k)
    if (fraction[k] != '0') place = -static_cast<int64_t>(k + 1), found = true;
  if (!found) return Nothing;
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    const bool negative = power[0] == '-';
    if (power[0] == '+' || power[0] == '-') power.remove_prefix(1);
    for (const char c : power) {
      exponent = exponent * 10 + (c - '0');
      if (exponent > 1000000000000) break;  // far past any view
    }
    if (negative) exponent = -exponent;
  }
  return static_cast<double>(place + exponent);
}

int64_t significantDigits(std::string_view text) {
  if (!isDecimal(text)) return 0;
  const size_t end = text.find_first_of("eE");
  const std::string_view digits = text.substr(0, end);
  const size_t first = digits.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  const size_t last = digits.find_last_of("123456789");
  const std::string_view between = digits.substr(first, last - first + 1);
  return static_cast<int64_t>(between.size()) - (between.find('.') != std::string_view::npos ? 1 : 0);
}

bool decimalAtMostPowerOfTen(std::string_view text, int64_t power) {
  if (!isDecimal(text)) return false;
  const double magnitude = decimalMagnitude(text);
  if (magnitude != static_cast<double>(power)) return magnitude < static_cast<double>(power);
  // At that power: only 1 and zeros after it among the digits.
  const size_t e = std::min(text.find('e'), text.find('E'));
  bool first = true;
  for (const char c : text.substr(0, e)) {
    if (c < '0' || c > '9' || (first && c == '0')) continue;
    if (c != (first ? '1' : '0')) return false;
    first = false;
  }
  return true;
}
