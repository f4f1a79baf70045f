// Decimal numbers as people write them, kept as text so that no digit is lost: a view's
// centre, zoom and Julia constant travel as these, and only the deep kernel turns them
// into numbers as wide as the picture needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether text is one decimal number and nothing else: an optional sign, digits with at
// most one point among them (at least one digit), an optional exponent e or E with an
// optional sign and digits. "-0.743643887037158704752191506114774", "1e1000", "2.5E-3", ".5".
bool isDecimal(std::string_view text);
// The double nearest the decimal (correctly rounded, any length); magnitudes past the
// largest double give the largest double of that sign, those below the smallest give 0.
// Nothing when text is not a decimal.
std::optional<double> nearestDouble(std::string_view text);
// About log10 of the decimal's magnitude (within 1), from its digits and exponent alone,
// however large or small; for 0, or text that is not a decimal, a very negative number.
double decimalMagnitude(std::string_view text);
// Whether the decimal's magnitude is at most 10^power, exactly ("9.99e300000" is past
// 1e300000, "1.000e300000" is not); false for text that is not a decimal.
bool decimalAtMostPowerOfTen(std::string_view text, int64_t power);
// The decimal's significant digits, from its first digit other than 0 to its last ("0.00120"
// has 2); 0 for 0 or text that is not a decimal.
int64_t significantDigits(std::string_view text);
// The shortest decimal that reads back as exactly this finite double ("0.1", "-0.75", "1e+20").
std::string shortestDecimal(double value);
