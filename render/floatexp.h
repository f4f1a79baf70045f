// A double with an exponent of its own: the numbers of a picture deeper than doubles reach
// (differences below 1e-300) in a form whose every operation is IEEE arithmetic on the
// mantissa and integer arithmetic on the exponent, so that results are the same bits on
// every machine.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The value m * 2^e, with m 0 or 1 <= |m| < 2 (and then e 0).
struct FloatExp {
  double m = 0.0;
  int64_t e = 0;
};

namespace floatexp {

inline uint64_t bitsOf(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
inline double doubleOf(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}
// 2^k for -1022 <= k <= 1023, exactly.
inline double powerOfTwo(int64_t k) { return doubleOf(static_cast<uint64_t>(k + 1023) << 52); }

// m * 2^e with m a normal double or 0 (never infinite or NaN).
inline FloatExp normalised(double m, int64_t e) {
  if (m == 0.0) return {};
  const uint64_t b = bitsOf(m);
  const int64_t shift = static_cast<int64_t>((b >> 52) & 0x7FF) - 1023;
  return {doubleOf((b & ~(uint64_t{0x7FF} << 52)) | (uint64_t{1023} << 52)), e + shift};
}

}  // namespace floatexp

inline FloatExp toFloatExp(double d) {
  // A subnormal is made normal first: its exponent field does not say its size.
  if (d != 0.0 && std::fabs(d) < 0x1p-1022) return floatexp::normalised(d * 0x1p64, -64);
  return floatexp::normalised(d, 0);
}
// The nearest double: 0 below the range of doubles, as the hardware rounds into subnormals.
inline double toDouble(const FloatExp& a) {
  if (a.m == 0.0 || a.e < -1100) return a.m * 0.0;
  if (a.e > 1023) return a.m * HUGE_VAL;
  if (a.e < -1022) return (a.m * floatexp::powerOfTwo(a.e + 128)) * 0x1p-128;
  return a.m * floatexp::powerOfTwo(a.e);
}

inline FloatExp operator*(const FloatExp& a, const FloatExp& b) { return floatexp::normalised(a.m * b.m, a.e + b.e); }
inline FloatExp operator-(const FloatExp& a) { return {-a.m, a.e}; }
inline FloatExp operator+(const FloatExp& a, const FloatExp& b) {
  if (a.m == 0.0) return b;
  if (b.m == 0.0) return a;
  // The smaller is scaled to the larger's exponent; past 64 places it cannot change it.
  if (a.e >= b.e) {
    const int64_t d = a.e - b.e;
    return d > 64 ? a : floatexp::normalised(a.m + b.m * floatexp::powerOfTwo(-d), a.e);
  }
  const int64_t d = b.e - a.e;
  return d > 64 ? b : floatexp::normalised(b.m + a.m * floatexp::powerOfTwo(-d), b.e);
}
inline FloatExp operator-(const FloatExp& a, const FloatExp& b) { return a + (-b); }
// a < b for values that are 0 or positive (squared magnitudes).
inline bool lessPositive(const FloatExp& a, const FloatExp& b) {
  if (b.m == 0.0) return false;
  if (a.m == 0.0) return true;
  return a.e != b.e ? a.e < b.e : a.m < b.m;
}
inline FloatExp magnitude(const FloatExp& a) { return {std::fabs(a.m), a.e}; }
inline FloatExp operator/(const FloatExp& a, const FloatExp& b) { return floatexp::normalised(a.m / b.m, a.e - b.e); }
// The square root of a value 0 or above.
inline FloatExp squareRoot(const FloatExp& a) {
  if (a.m == 0.0) return {};
  const bool odd = (a.e & 1) != 0;
  return floatexp::normalised(std::sqrt(odd ? 2.0 * a.m : a.m), (odd ? a.e - 1 : a.e) / 2);
}
