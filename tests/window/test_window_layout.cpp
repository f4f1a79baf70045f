// The picture's place in the window: the scale it opens at, where the picture goes, how
// the pointer maps onto it, and its colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "hosts/window/layout.h"

namespace {

TEST(WindowScale, TheLargestScaleThatFitsTheDesktop) {
  struct Case {
    int w, h;
    bool tall;
    int scale;
  };
  const Case cases[] = {
      {1024, 720, false, 3}, {1919, 1032, false, 5}, {1920, 1032, false, 5}, {3840, 2112, false, 10},
      {1024, 720, true, 3},  {1920, 1032, true, 4},  {319, 199, false, 1},   {100, 100, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fittingScale(c.w, c.h, c.tall), c.scale) << c.w << "x" << c.h << (c.tall ? " 4:3" : "");
}

TEST(RegisterColour, SixBitComponentsSpanTheWholeEightBitRange) {
  for (int c = 0; c < 64; ++c) {
    const uint32_t want = static_cast<uint32_t>(std::lround(c * 255.0 / 63.0));
    EXPECT_EQ(registerColour(c, 0, 0), 0xFF000000u | want << 16) << c;
    EXPECT_EQ(registerColour(0, c, 0), 0xFF000000u | want << 8) << c;
    EXPECT_EQ(registerColour(0, 0, c), 0xFF000000u | want) << c;
  }
  // The display's converter looks at the low six bits only.
  EXPECT_EQ(registerColour(64 + 63, 128, 255), registerColour(63, 0, 63));
}

TEST(PictureRect, WholeMultiplesCentredInBlackBars) {
  struct Case {
    int w, h;
    bool tall;
    SDL_Rect want;
  };
  const Case cases[] = {
      {1280, 800, false, {0, 0, 1280, 800}},     // exactly 4x
      {1280, 1024, false, {0, 112, 1280, 800}},  // bars above and below
      {1000, 700, false, {20, 50, 960, 600}},    // 3x with bars all round
      {1919, 1080, false, {159, 40, 1600, 1000}}, {320, 200, false, {0, 0, 320, 200}},
      {200, 100, false, {20, 0, 160, 100}},  // below 1x: in proportion, as large as fits
      {160, 400, false, {0, 150, 160, 100}},      {1280, 960, true, {0, 0, 1280, 960}},  // 4:3 at 4x
      {1280, 800, true, {160, 40, 960, 720}},                                            // 4:3 at 3x
  };
  for (const Case& c : cases) {
    const SDL_Rect r = pictureRect(c.w, c.h, c.tall);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(OutputToDriver, MapsThroughThePictureClampsAndDoublesX) {
  const SDL_Rect picture{0, 112, 1280, 800};  // 4x in a 1280x1024 output
  struct Case {
    int px, py;
    int16_t x, y;
  };
  const Case cases[] = {
      {0, 112, 0, 0},   {3, 115, 0, 0},        {4, 116, 2, 1},   {1279, 911, 638, 199},  {640, 512, 320, 100},
      {640, 0, 320, 0}, {640, 1023, 320, 199}, {-50, -50, 0, 0}, {5000, 5000, 638, 199}, {1283, 300, 638, 47},
  };
  for (const Case& c : cases) {
    int16_t x = -1, y = -1;
    outputToDriver(c.px, c.py, picture, x, y);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
  }
}

}  // namespace
