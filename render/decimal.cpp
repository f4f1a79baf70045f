// Decimal syntax by hand, the nearest double by the C library's correctly rounded reader.
#include "render/decimal.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
}

std::string shortestDecimal(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}
