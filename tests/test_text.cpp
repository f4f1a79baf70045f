// The font, text drawing with its fixed wrapping, and the number texts of the readouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/text.h"
#include "tests/support/screen.h"

namespace {

constexpr uint8_t Ground = 31;
constexpr uint8_t Ink = 153;

void freshScreen() { std::memset(Screen, Ground, ScreenBytes); }

// The glyph drawn in a 5 by 5 cell with its top-left at 0-based (x, y), as row bytes.
std::vector<int> cellRows(int x, int y) {
  std::vector<int> rows;
  for (int r = 0; r < 5; ++r) {
    int bits = 0;
    for (int c = 0; c < 5; ++c) bits = bits << 1 | (Screen[(y + r) * 320 + x + c] == Ink);
    rows.push_back(bits);
  }
  return rows;
}

int inkedPixels() {
  int n = 0;
  for (unsigned i = 0; i < ScreenBytes; ++i) n += Screen[i] == Ink;
  return n;
}

}  // namespace

TEST(Font, RowBytesOfEveryGlyph) {
  // The row bytes as numbers, kept apart from the pictures the table is built from, so a
  // slip in either shows.
  struct Glyph {
    int code;
    int rows[5];
  };
  const Glyph glyphs[] = {
      {33, {4, 4, 4, 0, 4}},      {34, {10, 10, 0, 0, 0}}, {35, {10, 31, 10, 31, 10}},
      {36, {6, 8, 28, 8, 14}},    {37, {17, 2, 4, 8, 17}}, {38, {4, 10, 4, 10, 13}},
      {39, {4, 4, 0, 0, 0}},      {40, {2, 4, 4, 4, 2}},   {41, {8, 4, 4, 4, 8}},
      {42, {0, 10, 4, 10, 0}},    {43, {0, 4, 14, 4, 0}},  {44, {0, 0, 0, 4, 8}},
      {45, {0, 0, 14, 0, 0}},     {46, {0, 0, 0, 0, 4}},   {47, {1, 2, 4, 8, 16}},
      {48, {6, 9, 9, 9, 6}},      {49, {2, 6, 2, 2, 7}},   {50, {4, 10, 2, 4, 15}},
      {51, {15, 1, 2, 1, 6}},     {52, {2, 6, 10, 15, 2}}, {53, {15, 8, 14, 1, 14}},
      {54, {6, 8, 14, 9, 6}},     {55, {15, 1, 2, 2, 2}},  {56, {6, 9, 6, 9, 6}},
      {57, {6, 9, 7, 1, 6}},      {58, {0, 4, 0, 4, 0}},   {59, {0, 4, 0, 4, 4}},
      {60, {2, 4, 8, 4, 2}},      {61, {0, 14, 0, 14, 0}}, {62, {8, 4, 2, 4, 8}},
      {63, {12, 2, 4, 0, 4}},     {64, {6, 9, 4, 8, 6}},   {65, {6, 9, 9, 15, 9}},
      {66, {14, 9, 14, 9, 14}},   {67, {6, 9, 8, 9, 6}},   {68, {14, 9, 9, 9, 14}},
      {69, {15, 8, 14, 8, 15}},   {70, {15, 8, 14, 8, 8}}, {71, {6, 9, 8, 9, 7}},
      {72, {9, 9, 15, 9, 9}},     {73, {14, 4, 4, 4, 14}}, {74, {6, 2, 2, 10, 4}},
      {75, {9, 10, 12, 10, 9}},   {76, {8, 8, 8, 8, 15}},  {77, {17, 27, 21, 17, 17}},
      {78, {9, 13, 11, 9, 9}},    {79, {6, 9, 9, 9, 6}},   {80, {14, 9, 14, 8, 8}},
      {81, {6, 9, 9, 11, 7}},     {82, {14, 9, 14, 9, 9}}, {83, {7, 8, 6, 1, 14}},
      {84, {14, 4, 4, 4, 4}},     {85, {9, 9, 9, 9, 6}},   {86, {9, 9, 10, 12, 8}},
      {87, {17, 17, 17, 21, 10}}, {88, {9, 9, 6, 9, 9}},   {89, {10, 10, 10, 4, 4}},
      {90, {15, 2, 4, 8, 15}},    {91, {6, 4, 4, 4, 6}},   {92, {16, 8, 4, 2, 1}},
      {93, {12, 4, 4, 4, 12}},    {94, {4, 10, 0, 0, 0}},  {95, {0, 0, 0, 0, 14}},
      {96, {4, 2, 0, 0, 0}},
  };
  ASSERT_EQ(std::size(glyphs), 64u);
  for (const Glyph& g : glyphs)
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(Font[5 * (g.code - 33) + r], g.rows[r]) << "code " << g.code << " row " << r;
}

TEST(DrawChar, CoversColumnsXMinusOneToXPlusThreeAndAdvancesFive) {
  for (const uint8_t code : {uint8_t{'M'}, uint8_t{'#'}, uint8_t{'0'}, uint8_t{'`'}}) {
    freshScreen();
    setPen(50, 20);
    drawChar(code, Ink);
    EXPECT_EQ(Pen, (20 - 1) * 320 + 49 + 5) << code;
    const std::vector<int> rows = cellRows(49, 19);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), &Font[5 * (code - 33)])) << code;
    int inCell = 0;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) inCell += Screen[(19 + r) * 320 + 49 + c] == Ink;
    EXPECT_EQ(inkedPixels(), inCell) << "nothing outside the cell, code " << int{code};
  }
}

TEST(DrawChar, ClearBitsKeepThePictureUnderneath) {
  // The letter O over a filled area changes only its own 10 pixels.
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i % 7);
  const std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
  setPen(100, 100);
  drawChar('O', 200);
  int changed = 0;
  for (unsigned i = 0; i < ScreenBytes; ++i)
    if (Screen[i] != before[i]) {
      ++changed;
      EXPECT_EQ(Screen[i], 200);
    }
  EXPECT_EQ(changed, 10);
}

TEST(DrawChar, CodesWithoutAGlyphDrawNothingAndStillAdvance) {
  // Space and the control codes, and the codes beyond the table.
  for (const int code : {0, 1, 13, 27, 31, 32, 97, 122, 127, 200, 255}) {
    freshScreen();
    setPen(10, 10);
    drawChar(static_cast<uint8_t>(code), Ink);
    EXPECT_EQ(inkedPixels(), 0) << code;
    EXPECT_EQ(Pen, 9 * 320 + 9 + 5) << code;
  }
}

TEST(DrawText, LeavesThePenAdvancedSoTextsFollowOnDirectly) {
  freshScreen();
  setPen(10, 162);
  drawText("MODE : ", Ink);
  EXPECT_EQ(Pen, 161 * 320 + 9 + 35);
  drawText("JULIA", Ink);
  EXPECT_EQ(readCells(9, 161, 12, Ink, ZeroOrO::O), "MODE : JULIA");
  const uint16_t pen = Pen;
  drawText("", Ink);
  EXPECT_EQ(Pen, pen);
}

TEST(DrawWrappedText, BreaksAtFixedPositions) {
  // Width 150 gives n = 31: a text of 31 stays on one line; longer ones take 30 on the
  // first line and 31 on each further line, 6 rows apart, whatever the characters.
  struct Case {
    int length;
    std::vector<int> lineLengths;
  };
  const std::string alphabet = "ABCDEFGHIJKLMNPQRSTUVWXYZ123456789";  // O and 0 look alike
  for (const Case& c : {Case{1, {1}}, Case{30, {30}}, Case{31, {31}}, Case{32, {30, 2}}, Case{61, {30, 31}},
                        Case{62, {30, 31, 1}}, Case{100, {30, 31, 31, 8}}}) {
    std::string text;
    for (int i = 0; i < c.length; ++i) text += alphabet[i % alphabet.size()];
    freshScreen();
    setPen(3, 4);
    const uint16_t pen = Pen;
    drawWrappedText(85, 90, 150, text, Ink);
    EXPECT_EQ(Pen, pen) << c.length;
    size_t from = 0;
    for (size_t line = 0; line < c.lineLengths.size(); ++line) {
      const int n = c.lineLengths[line];
      EXPECT_EQ(readCells(84, 89 + 6 * static_cast<int>(line), n + 1, Ink, ZeroOrO::O),
                text.substr(from, n) + " ")
          << "length " << c.length << ", line " << line;
      from += n;
    }
    EXPECT_EQ(readCells(84, 89 + 6 * static_cast<int>(c.lineLengths.size()), 31, Ink, ZeroOrO::O),
              std::string(31, ' '))
        << "no further line, length " << c.length;
  }
}

TEST(DrawWrappedText, HelpTextPaddedToWholeLines) {
  freshScreen();
  drawWrappedText(85, 90, 150, "THIS ICON IS FOR LOADING AND  SAVING FILES            ", Ink);
  EXPECT_EQ(readCells(84, 89, 31, Ink, ZeroOrO::O), "THIS ICON IS FOR LOADING AND   ");
  EXPECT_EQ(readCells(84, 95, 31, Ink, ZeroOrO::O), "SAVING FILES                   ");
}

TEST(DrawWrappedText, OtherWidths) {
  // n = width div 5 + 1: width 9 gives n = 2, so one character, then two a line.
  freshScreen();
  drawWrappedText(1, 1, 9, "ABCDE", Ink);
  EXPECT_EQ(readCells(0, 0, 3, Ink, ZeroOrO::O), "A  ");
  EXPECT_EQ(readCells(0, 6, 3, Ink, ZeroOrO::O), "BC ");
  EXPECT_EQ(readCells(0, 12, 3, Ink, ZeroOrO::O), "DE ");
  freshScreen();
  drawWrappedText(1, 1, 0, "ABC", Ink);  // n = 1: the break before the first character
  EXPECT_EQ(readCells(0, 0, 1, Ink, ZeroOrO::O), " ");
  EXPECT_EQ(readCells(0, 6, 1, Ink, ZeroOrO::O), "A");
  EXPECT_EQ(readCells(0, 12, 1, Ink, ZeroOrO::O), "B");
  EXPECT_EQ(readCells(0, 18, 1, Ink, ZeroOrO::O), "C");
}

TEST(IntToText, DigitsAndSign) {
  struct Case {
    int32_t n;
    const char* text;
  };
  for (const Case c :
       {Case{0, "0"}, Case{1, "1"}, Case{15, "15"}, Case{256, "256"}, Case{10000, "10000"}, Case{-1, "-1"},
        Case{-32768, "-32768"}, Case{2147483647, "2147483647"}, Case{-2147483647 - 1, "-2147483648"}})
    EXPECT_EQ(intToText(c.n), c.text) << c.n;
}

TEST(RealToText, FiveDecimalsHalfAwayFromZeroAndEverySign) {
  struct Case {
    double r;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.00000"},
      {-0.75, "-0.75000"},
      {1.5, "1.50000"},
      {0.024, "0.02400"},
      {-2.0, "-2.00000"},
      {-0.000001, "-0.00000"},  // a minus sign even when every digit is 0
      {0.000006, "0.00001"},
      {-0.000006, "-0.00001"},
      {0.0000049, "0.00000"},
      {1e-300, "0.00000"},
      {-1e-300, "-0.00000"},
      {9.999995, "10.00000"},  // the carry runs into the integer part
      {-99.999996, "-100.00000"},
      {123.456789, "123.45679"},
      {-1.234565, "-1.23457"},
      {0.5, "0.50000"},
      {1234567.0, "1234567.00000"},
      {1e15, "1000000000000000.00000"},
      {123456789012345.0, "123456789012000.00000"},  // only 12 significant digits are kept
      // The binary values of these lie just below the half, but they are taken to 12
      // significant digits first, which makes them exact halves that round up.
      {0.000005, "0.00001"},
      {1.000005, "1.00001"},
      {-2.000005, "-2.00001"},
      {0.0000049999999999996, "0.00001"},
      // An exact tie at the twelfth digit is itself rounded away from zero.
      {1000000.015625, "1000000.01563"},
  };
  for (const Case& c : cases) EXPECT_EQ(realToText(c.r), c.text) << c.r;
}

TEST(RealToText, NegativeZeroHasNoSign) {
  // Only a value below zero is negative.
  EXPECT_EQ(realToText(-0.0), "0.00000");
}

namespace {

// A second way to the same text: the C library's 12 significant digits as an integer
// mantissa, then integer rounding at the fifth decimal. Answers "" for an exact tie at
// the twelfth digit, where the library rounds to even.
std::string referenceText(double r) {
  char exact[64];
  std::snprintf(exact, sizeof exact, "%.30e", std::fabs(r));
  if (std::string(exact).substr(13, 18) == "500000000000000000") return "";
  char twelve[32];
  std::snprintf(twelve, sizeof twelve, "%.11e", std::fabs(r));
  __int128 mantissa = 0;
  for (const char* p = twelve; *p != 'e'; ++p)
    if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
  const int exponent = std::atoi(std::strchr(twelve, 'e') + 1);
  // The value is mantissa x 10^(exponent - 11); in units of the fifth decimal that is
  // mantissa x 10^(exponent - 6).
  int shift = exponent - 6;
  __int128 units = mantissa;
  if (shift >= 0) {
    while (shift-- > 0) units *= 10;
  } else if (shift < -13) {
    units = 0;
  } else {
    __int128 divisor = 1;
    while (shift++ < 0) divisor *= 10;
    units = mantissa / divisor + (2 * (mantissa % divisor) >= divisor ? 1 : 0);
  }
  const long long integerPart = static_cast<long long>(units / 100000);
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld.%05lld", r < 0 ? "-" : "", integerPart,
                static_cast<long long>(units % 100000));
  return text;
}

}  // namespace

TEST(RealToText, AgreesWithAnIntegerReferenceAroundEveryRoundingBoundary) {
  // Every half of the fifth decimal from -0.2 to 0.2 and the two doubles on either side
  // of it, where a single rounding of the binary value and the double rounding part;
  // halves farther out more sparsely; then random values of many magnitudes.
  int compared = 0;
  auto check = [&](double r) {
    const std::string expected = referenceText(r);
    if (expected.empty()) return;
    ++compared;
    ASSERT_EQ(realToText(r), expected) << std::hexfloat << r;
  };
  auto aroundHalf = [&](int k) {
    const double half = (k + 0.5) / 100000.0;
    double below = half, above = half;
    check(half);
    for (int i = 0; i < 2; ++i) {
      below = std::nextafter(below, -INFINITY);
      above = std::nextafter(above, INFINITY);
      check(below);
      check(above);
    }
  };
  for (int k = -20000; k < 20000; ++k) {
    aroundHalf(k);
    ASSERT_FALSE(HasFailure());
  }
  for (int k = -400000; k < 400000; k += 101) {
    aroundHalf(k);
    ASSERT_FALSE(HasFailure());
  }
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-12, 9);
  for (int i = 0; i < 50000; ++i) {
    check(unit(random) * std::pow(10.0, scale(random)));
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GT(compared, 280000);
}
