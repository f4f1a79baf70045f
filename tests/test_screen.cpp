// The screen surface, the Pen and the palette.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "gfx/screen.h"

TEST(SetPen, OffsetsOfTheOneBasedPosition) {
  struct Case {
    int16_t x, y;
    uint16_t offset;
  };
  // The offset is (y - 1) * 320 + (x - 1), so 160, 100 gives 99 * 320 + 159 = 31839. Nothing is
  // clipped: x = 321 lands on the start of the next row, and x = 0 gives -1, which is 65535 in 16
  // bits.
  for (const Case c :
       {Case{1, 1, 0}, Case{320, 200, 63999}, Case{321, 1, 320}, Case{160, 100, 31839}, Case{0, 1, 65535}}) {
    setPen(c.x, c.y);
    EXPECT_EQ(Pen, c.offset) << c.x << "," << c.y;
  }
}

TEST(SetPen, WrapsModulo65536) {
  setPen(1, 206);  // 205 * 320 = 65600
  EXPECT_EQ(Pen, 64u);
  // x - 1 is -32769, below the int16_t range. Modulo 65536 it becomes 32767.
  setPen(-32768, 1);
  EXPECT_EQ(Pen, static_cast<uint16_t>(-32769));
}

TEST(ClearScreen, EveryByteAndNotThePen) {
  Pen = 1234;
  // Filled with a value other than 31, so a byte that clearScreen missed is found.
  std::memset(Screen, 7, ScreenBytes);
  clearScreen(31);
  for (unsigned i = 0; i < ScreenBytes; ++i) ASSERT_EQ(Screen[i], 31) << i;
  EXPECT_EQ(Pen, 1234);
}

TEST(DefaultPalette, EntriesWithARole) {
  auto entry = [](int i) {
    return std::array<int, 3>{DefaultPalette[3 * i], DefaultPalette[3 * i + 1], DefaultPalette[3 * i + 2]};
  };
  EXPECT_EQ(entry(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(1), (std::array<int, 3>{48, 0, 60}));
  EXPECT_EQ(entry(15), (std::array<int, 3>{60, 0, 48}));
  EXPECT_EQ(entry(31), (std::array<int, 3>{32, 32, 32}));
  EXPECT_EQ(entry(33), (std::array<int, 3>{26, 26, 26}));
  EXPECT_EQ(entry(36), (std::array<int, 3>{24, 23, 23}));
  EXPECT_EQ(entry(106), (std::array<int, 3>{1, 45, 0}));
  EXPECT_EQ(entry(153), (std::array<int, 3>{0, 1, 51}));
  EXPECT_EQ(entry(254), (std::array<int, 3>{47, 0, 0}));
  EXPECT_EQ(entry(255), (std::array<int, 3>{63, 63, 63}));
  // Components have six bits, so 63 is full brightness.
  for (unsigned i = 0; i < PaletteBytes; ++i) EXPECT_LE(DefaultPalette[i], 63) << i;
}

TEST(DefaultPalette, FractalColoursFormAClosedRingOfSteps) {
  // Each hue differs from the one before by 12 in exactly two components; 15 wraps to 1.
  for (int k = 1; k <= 15; ++k) {
    const int next = k == 15 ? 1 : k + 1;
    int changed = 0;
    for (int c = 0; c < 3; ++c) {
      // From 15 to 1 the colour goes from 60, 0, 48 to 48, 0, 60: steps of -12, 0 and 12, so two
      // components change.
      const int d = DefaultPalette[3 * next + c] - DefaultPalette[3 * k + c];
      if (d != 0) {
        EXPECT_EQ(std::abs(d), 12) << k;
        ++changed;
      }
    }
    EXPECT_EQ(changed, 2) << k;
  }
}
