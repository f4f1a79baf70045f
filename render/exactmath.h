// Logarithms and powers by plain arithmetic in a fixed order, so that a picture that uses
// them is the same on every machine: the C library's log and pow come in variants chosen
// by the processor (with and without fused multiply-add) that may differ in the last bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// log2(x) for x > 0 and finite, within 1e-15 relative; 0 and below give -1100, anything not
// finite itself.
inline double exactLog2(double x) {
  if (!(x > 0.0)) return -1100.0;
  if (!std::isfinite(x)) return x;
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // exact: x = m * 2^exponent, m in [0.5, 1)
  if (m < 0.70710678118654752) m = m + m, --exponent;
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the odd series to s^27.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 0.0;
  for (int k = 27; k >= 3; k -= 2) sum = (sum + 1.0 / k) * s2;
  const double ln = 2.0 * (s + s * sum);
  return static_cast<double>(exponent) + ln * 1.4426950408889634;
}

// 2^x, within 1e-15 relative; below -1000 it is 0, above 1000 infinity.
inline double exactExp2(double x) {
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
