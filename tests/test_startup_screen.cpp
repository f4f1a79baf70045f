// The whole start-up screen, byte for byte, as the replay executable shows it after the
// first pass.
//
// The fixture tests/golden/startup.bin (64,000 screen bytes, then the 768 palette bytes)
// was written by the replay's dump and accepted only after startup.png, beside it, had
// been looked at and the positions checked below had been found right. It guards every
// pixel of the main screen: the font and the texts with their places, all the icons and
// buttons, both sliders with their thumbs, the rules, the black plot area in its frame,
// the panel grey, the absence of a pointer before the first movement, and the palette.
//
// On a difference the actual dump and its picture are kept in a folder the failure names;
// after a person has looked at the new picture, KELP_UPDATE_GOLDEN=1 rewrites the fixture
// and its PNG (tests/support/golden.h).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"

namespace {

// The first pass polls once; the dump runs when the program asks for input again.
constexpr const char* FirstPass =
    "poll\n"
    "dump startup.bin\n"
    "shot startup.png\n";

struct StartupRun {
  RunResult run;
  std::vector<uint8_t> dump;
};

StartupRun runFirstPass() {
  StartupRun s{runReplay(FirstPass), {}};
  s.dump = readBytes(s.run.dir + "/startup.bin");
  return s;
}

}  // namespace

TEST(StartupScreen, TheDumpShowsTheGivenPositions) {
  // Independent of the fixture: a handful of pixels whose places and colours are given
  // directly, so that a fixture rewritten by mistake cannot pass unnoticed.
  const StartupRun s = runFirstPass();
  ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
  ASSERT_EQ(s.dump.size(), 64768u);
  const auto& d = s.dump;
  auto px = [&](int x, int y) { return dumpPixel(d, x, y); };
  EXPECT_EQ(px(131, 10), 0);  // plot area corners
  EXPECT_EQ(px(310, 189), 0);
  EXPECT_EQ(px(159, 99), 0);   // no pointer yet at its start place
  EXPECT_EQ(px(130, 9), 106);  // frame corners
  EXPECT_EQ(px(311, 190), 106);
  EXPECT_EQ(px(312, 191), 31);  // panel grey around it
  EXPECT_EQ(px(0, 0), 31);
  for (const int x : {10, 64, 119}) {
    EXPECT_EQ(px(x, 16), 153) << "title rule, column " << x;
    EXPECT_EQ(px(x, 32), 153) << "centre rule, column " << x;
  }
  EXPECT_EQ(px(120, 16), 31);
  EXPECT_EQ(px(9, 9), 31);  // K of the title: .#..# on row 9 from column 9
  EXPECT_EQ(px(10, 9), 153);
  EXPECT_EQ(px(13, 9), 153);
  EXPECT_EQ(px(49, 42), 153);  // M of MAGNIF, which uses its first column
  EXPECT_EQ(px(9, 39), 16);    // reset button's white corner and black lettering
  EXPECT_EQ(px(15, 42), 0);
  EXPECT_EQ(px(9, 171), 16);  // start icon's face
  EXPECT_EQ(px(31, 190), 42);
  EXPECT_EQ(px(29, 132), 16);  // iteration thumb from drawSprite row 133
  EXPECT_EQ(px(29, 131), 40);  // track edge above it
  EXPECT_EQ(px(89, 135), 16);  // magnification thumb from row 136
  EXPECT_EQ(px(30, 100), 35);  // iteration track
  const uint8_t* palette = d.data() + 64000;
  EXPECT_EQ(palette[3 * 153 + 2], 51);
  EXPECT_EQ(palette[3 * 106 + 1], 45);
  EXPECT_EQ(palette[3 * 255], 63);
}

TEST(StartupScreen, MatchesTheCheckedFixtureByteForByte) {
  const StartupRun s = runFirstPass();
  ASSERT_EQ(s.run.exitCode, 0) << s.run.err;
  ASSERT_EQ(s.dump.size(), 64768u);
  const std::vector<uint8_t> png = readBytes(s.run.dir + "/startup.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << "shot does not write a PNG";

  expectGolden("startup", s.dump);
}
