// Logarithms and powers by plain arithmetic in a fixed order, so that a picture that uses
// them is the same on every machine: the C library's log and pow come in variants chosen
// by the processor (with and without fused multiply-add) that may differ in the last bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// log2(x) for x > 0 and finite, within 1e-13 relative; 0 and below give -1100, anything
// not finite itself. Cheap enough for every pixel: a few multiplications, one division.
inline double exactLog2(double x) {
  if (!(x > 0.0)) return -1100.0;
  if (!std::isfinite(x)) return x;
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  double m = 0.0;
  if (exponent == 0) {
    m = std::frexp(x, &exponent);  // a subnormal: x = m * 2^exponent, m in [0.5, 1)
  } else {
    // The same split from the bits: the exponent field less 1022, the significand in [0.5, 1).
    bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1022} << 52);
    std::memcpy(&m, &bits, sizeof m);
    exponent -= 1022;
  }
  if (m < 0.70710678118654752) m = m + m, --exponent;
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the odd series to s^17.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  constexpr double inverse[] = {1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3};
  double sum = 0.0;
  for (const double c : inverse) sum = (sum + c) * s2;
  const double ln = 2.0 * (s + s * sum);
  return static_cast<double>(exponent) + ln * 1.4426950408889634;
}

// 2^x, within 1e-15 relative; below -1000 it is 0, above 1000 infinity.
inline double exactExp2(double x) {
  if (std::isnan(x)) return x;  // never the integer conversion of one
  if (x < -1000.0) return 0.0;
  if (x > 1000.0) return HUGE_VAL;
  const double whole = std::floor(x + 0.5);
  const double f = (x - whole) * 0.69314718055994531;  // |f| <= ln2 / 2
  // e^f by its series to f^17, Horner's way.
  double sum = 1.0;
  for (int k = 17; k >= 1; --k) sum = 1.0 + sum * f / k;
  return std::ldexp(sum, static_cast<int>(whole));
}

// x^y for x >= 0.
inline double exactPow(double x, double y) { return x > 0.0 ? exactExp2(y * exactLog2(x)) : 0.0; }

// log2 on a grid of 1024 steps a power of two, read off a table between its points: within
// 2e-7 of log2(x), some ten times cheaper than exactLog2, and the same everywhere (the table
// is made by the compiler from exactLog2's series). For values that are shown, not summed.
namespace exactmath_detail {
constexpr int GridBits = 10;
constexpr int Grid = 1 << GridBits;
// log2(1 + i / Grid) by the series of exactLog2, at compile time.
constexpr double log2OnePlus(int i) {
  const double m = 1.0 + static_cast<double>(i) / Grid;  // in [1, 2]
  const double s = (m - 1.0) / (m + 1.0);                // in [0, 1/3]
  const double s2 = s * s;
  double sum = 0.0;
  for (int k = 61; k >= 3; k -= 2) sum = (sum + 1.0 / k) * s2;
  return 2.0 * (s + s * sum) * 1.4426950408889634;
}
struct Log2Grid {
  double at[Grid + 1] = {};
  constexpr Log2Grid() {
    for (int i = 0; i <= Grid; ++i) at[i] = log2OnePlus(i);
  }
};
inline constexpr Log2Grid Log2Table{};
}  // namespace exactmath_detail

inline double gridLog2(double x) {
  using namespace exactmath_detail;
  if (!(x >= 2.2250738585072014e-308)) return x > 0.0 ? exactLog2(x) : -1100.0;  // subnormal, 0, NaN
  if (!std::isfinite(x)) return x;
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const auto i = static_cast<size_t>(fraction >> (52 - GridBits));
  const double f = static_cast<double>(fraction & ((uint64_t{1} << (52 - GridBits)) - 1)) *
                   (1.0 / static_cast<double>(uint64_t{1} << (52 - GridBits)));
  const double a = Log2Table.at[i], b = Log2Table.at[i + 1];
  return static_cast<double>(exponent) + (a + (b - a) * f);
}
