// Text drawing in the built-in 5 by 5 font (font.cpp) and the number texts of the readouts.
#include "gfx/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/screen.h"

void drawChar(uint8_t code, uint8_t colour) {
  // Codes above the table draw nothing either, and still take a cell.
  if (code <= 32 || code > 96) {
    Pen = static_cast<uint16_t>(Pen + 5);
    return;
  }
  const uint8_t* glyph = &Font[5 * (code - 33)];
  const uint16_t cellStart = Pen;
  uint16_t offset = cellStart;
  for (int row = 0; row < 5; ++row) {
    for (uint8_t bit = 16; bit != 0; bit >>= 1) {
      if (glyph[row] & bit) SCREEN_AT(offset) = colour;
      ++offset;
    }
    offset = static_cast<uint16_t>(offset + 315);
  }
  Pen = static_cast<uint16_t>(cellStart + 5);
}

void drawText(std::string_view text, uint8_t colour) {
  for (const char ch : text) drawChar(static_cast<uint8_t>(ch), colour);
}

void drawWrappedText(int16_t x, int16_t y, uint16_t width, std::string_view text, uint8_t colour) {
  const PenKept pen;
  setPen(x, y);
  const unsigned n = width / 5u + 1u;
  if (text.size() <= n) {
    drawText(text, colour);
  } else {
    // Fixed break positions: the help texts are padded so that their words fall on them.
    unsigned breakAt = n;
    for (unsigned i = 1; i <= text.size(); ++i) {
      if (i == breakAt) {
        breakAt += n;
        y = static_cast<int16_t>(y + 6);
        setPen(x, y);
      }
      drawChar(static_cast<uint8_t>(text[i - 1]), colour);
    }
  }
}

std::string intToText(int32_t n) { return std::to_string(n); }

namespace {

// Rounds a run of decimal digits (most significant first) up by one unit in its last
// place; answers whether a new leading digit was needed.
bool incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// The decimal digits of a non-negative value as the C library prints them with count
// digits after the first (without the point), and the power of ten of the first digit.
struct Decimal {
  std::string digits;
  int exponent;
};
Decimal printDecimal(double magnitude, int count) {
  char text[800];
  std::snprintf(text, sizeof text, "%.*e", count, magnitude);
  Decimal decimal{"", 0};
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') decimal.digits += *p;
  decimal.exponent = std::atoi(p + 1);
  return decimal;
}

}  // namespace

std::string realToText(double r) {
  if (!std::isfinite(r)) return std::isnan(r) ? "NAN" : (r < 0 ? "-INF" : "INF");
  if (r == 0) return "0.00000";  // negative zero too: only a value below zero has a sign
  const bool negative = r < 0;
  const double magnitude = std::fabs(r);

  // The first 13 decimal digits of the binary value, truncated, not rounded: the 13th
  // alone decides a half-away rounding to 12. Forty digits from the C library are exact
  // up to the 13th unless its rounding carried that far, which leaves the 14th to 41st
  // digits all 0; only then are all 767 digits that a double can have asked for.
  Decimal exact = printDecimal(magnitude, 40);
  if (exact.digits.find_first_not_of('0', 13) == std::string::npos) exact = printDecimal(magnitude, 767);
  const std::string& all = exact.digits;
  int exponent = exact.exponent;  // the place of the first digit is 10^exponent

  // First the value is taken to 12 significant digits, half away from zero ...
  std::string digits = all.substr(0, 12);
  if (all[12] >= '5' && incrementDigits(digits)) {
    digits.pop_back();
    ++exponent;
  }

  // ... then those digits are rounded at the fifth decimal, again half away from zero.
  // Place p (10^p) holds digits[exponent - p]; the integer part runs from the larger of
  // exponent and 0 down to place 0, the sixth decimal decides.
  auto digitAt = [&](int place) {
    const int i = exponent - place;
    return (i >= 0 && i < 12) ? digits[i] : '0';
  };
  std::string fixed;  // integer digits followed by five decimals
  for (int place = std::max(exponent, 0); place >= -5; --place) fixed += digitAt(place);
  if (digitAt(-6) >= '5') incrementDigits(fixed);

  std::string integerPart = fixed.substr(0, fixed.size() - 5);
  const size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  return (negative ? "-" : "") + integerPart + "." + fixed.substr(fixed.size() - 5);
}
