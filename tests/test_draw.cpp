// Lines, rectangles, sprites and saved areas: the mixed coordinate conventions that every
// caller's numbers depend on, and the Pen left where it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/draw.h"
#include "gfx/screen.h"

namespace {

// Checks the drawing primitives pixel by pixel on a 320 by 200 screen of one byte a pixel. A test
// fills Screen with the ground value or a known pattern, draws, then compares the whole buffer or
// chosen bytes with 0-based positions worked out by hand. The calls count rows from 1, so an
// expected row is one less than the row passed. Screen and Pen are globals shared by the tests, so
// each test sets up the screen itself before it draws.
constexpr uint8_t Ground = 7;
// Ground must differ from Ink and from the other values drawn here (0 to 4 and 106), because a
// pixel counts as changed only when its value is no longer Ground.
constexpr uint8_t Ink = 200;

void freshScreen() { std::memset(Screen, Ground, ScreenBytes); }

// The 0-based pixels that differ from the ground, as (column, row).
struct Pixel {
  int x, y;
  // Lets EXPECT_EQ compare whole vectors of pixels.
  bool operator==(const Pixel&) const = default;
};
// Walks the screen by index, so the result is ordered by row, then by column, and an expected list
// must be written in that order. Index 54729 gives column 54729 % 320 = 9 and row 54729 / 320 =
// 171.
std::vector<Pixel> changedPixels() {
  std::vector<Pixel> changed;
  for (unsigned i = 0; i < ScreenBytes; ++i)
    if (Screen[i] != Ground) changed.push_back({static_cast<int>(i % 320), static_cast<int>(i / 320)});
  return changed;
}

// Every pixel of the 0-based rectangle, and only those, changed.
void expectExactlyRect(int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      // A failed ASSERT leaves this helper at the first wrong pixel, but the calling test runs on.
      ASSERT_EQ(Screen[y * 320 + x], inside ? colour : Ground) << "column " << x << ", row " << y;
    }
}

}  // namespace

TEST(Lines, HlineTakesAZeroBasedColumnAndAOneBasedRowAndLeavesOutItsEnd) {
  freshScreen();
  hline(10, 120, 17, Ink);
  expectExactlyRect(10, 16, 119, 16, Ink);  // 110 pixels on row 16
}

TEST(Lines, VlineDrawsBothEnds) {
  freshScreen();
  // The two rows come first, then the column: rows 20 to 30 become 19 to 29, 11 pixels in column
  // 5.
  vline(20, 30, 5, Ink);
  expectExactlyRect(5, 19, 5, 29, Ink);
  freshScreen();
  vline(40, 40, 0, Ink);
  expectExactlyRect(0, 39, 0, 39, Ink);
}

TEST(Lines, EmptyRunsDrawNothing) {
  struct Case {
    const char* what;
    void (*draw)();
  };
  // hline with equal ends is empty because it leaves out x2; vline with equal ends is not listed,
  // since it draws one pixel. The sprites have a null image, so a size of 0 must draw nothing
  // without reading it.
  const Case cases[] = {
      {"hline x2 == x1", [] { hline(5, 5, 10, Ink); }},
      {"hline x2 < x1", [] { hline(9, 5, 10, Ink); }},
      {"vline y2 < y1", [] { vline(11, 10, 5, Ink); }},
      {"fillRect x2 < x1", [] { fillRect(9, 10, 8, 20, Ink); }},
      {"fillRect y2 < y1", [] { fillRect(9, 10, 20, 9, Ink); }},
      {"drawSprite w 0", [] { drawSprite(5, 5, 0, 3, nullptr); }},
      {"drawSprite h 0", [] { drawSprite(5, 5, 3, 0, nullptr); }},
  };
  for (const Case& c : cases) {
    freshScreen();
    c.draw();
    EXPECT_TRUE(changedPixels().empty()) << c.what;
  }
}

TEST(Lines, ScreenEdgesAreReachedAndNotPassed) {
  // The whole last row and the whole last column, the farthest pixels any caller draws.
  freshScreen();
  hline(0, 320, 200, Ink);
  expectExactlyRect(0, 199, 319, 199, Ink);
  freshScreen();
  vline(1, 200, 319, Ink);
  expectExactlyRect(319, 0, 319, 199, Ink);
}

TEST(Rectangles, FillRectCoversColumnsX1ToX2AndRowsY1MinusOneToY2MinusOne) {
  freshScreen();
  fillRect(230, 76, 239, 84, 0);
  expectExactlyRect(230, 75, 239, 83, 0);
  freshScreen();
  fillRect(131, 11, 310, 190, 0);  // the plot area
  expectExactlyRect(131, 10, 310, 189, 0);
}

TEST(Rectangles, FillRectDrawsTheTopRowFirst) {
  // Drawing over a fill that is already there changes nothing; the order shows only in
  // the Pen, which must come back unchanged.
  freshScreen();
  Pen = 4242;
  fillRect(0, 1, 319, 200, Ink);
  expectExactlyRect(0, 0, 319, 199, Ink);
  EXPECT_EQ(Pen, 4242);
}

TEST(Rectangles, FrameRectIsTheBorderOfTheFillRectArea) {
  freshScreen();
  frameRect(130, 10, 311, 191, 106);
  // The frame is copied out because the fill below starts from a fresh screen.
  std::vector<uint8_t> frame(Screen, Screen + ScreenBytes);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The corners are counted with the vertical edges, rows 9 to 190 of columns 130 and 311; the
      // horizontal edges add only the columns strictly between.
      const bool border =
          (x == 130 || x == 311) ? (y >= 9 && y <= 190) : ((y == 9 || y == 190) && x > 130 && x < 311);
      ASSERT_EQ(frame[y * 320 + x], border ? 106 : Ground) << x << "," << y;
    }
  // Every frame pixel lies in the fill of the same four numbers, corners included.
  freshScreen();
  fillRect(130, 10, 311, 191, 106);
  for (unsigned i = 0; i < ScreenBytes; ++i) {
    if (frame[i] == 106) {
      ASSERT_EQ(Screen[i], 106) << i;
    }
  }
}

TEST(Rectangles, DegenerateFrames) {
  freshScreen();
  frameRect(50, 20, 50, 30, Ink);  // one column, drawn twice
  expectExactlyRect(50, 19, 50, 29, Ink);
  freshScreen();
  frameRect(50, 20, 60, 20, Ink);  // one row, columns 50 through 60
  expectExactlyRect(50, 19, 60, 19, Ink);
  freshScreen();
  frameRect(60, 20, 50, 30, Ink);  // x2 < x1: only the two vertical edges
  // Two edges of rows 19 to 29, 11 pixels each.
  EXPECT_EQ(changedPixels().size(), 22u);
  EXPECT_EQ(Screen[19 * 320 + 60], Ink);
  EXPECT_EQ(Screen[29 * 320 + 50], Ink);
  freshScreen();
  frameRect(50, 30, 60, 20, Ink);  // y2 < y1: only the two horizontal edges
  // Two edges of columns 50 to 59, 10 pixels each: the horizontal edges leave out x2.
  EXPECT_EQ(changedPixels().size(), 20u);
  EXPECT_EQ(Screen[29 * 320 + 50], Ink);
  EXPECT_EQ(Screen[19 * 320 + 59], Ink);
}

TEST(Sprites, OneBasedPositionAndTransparent255) {
  // 3 by 2: the 255s keep the ground, every other value (0 included) is written.
  const uint8_t image[] = {1, 255, 0, 255, 2, 3};
  freshScreen();
  drawSprite(10, 172, 3, 2, image);
  // Bytes 0 to 2 go to row 171 and bytes 3 to 5 to row 172, both from column 9. The 255s at bytes
  // 1 and 3 keep (10, 171) and (9, 172) out of the list.
  EXPECT_EQ(changedPixels(), (std::vector<Pixel>{{9, 171}, {11, 171}, {10, 172}, {11, 172}}));
  EXPECT_EQ(Screen[171 * 320 + 9], 1);
  EXPECT_EQ(Screen[171 * 320 + 10], Ground);
  EXPECT_EQ(Screen[171 * 320 + 11], 0);
  EXPECT_EQ(Screen[172 * 320 + 9], Ground);
  EXPECT_EQ(Screen[172 * 320 + 10], 2);
  EXPECT_EQ(Screen[172 * 320 + 11], 3);
}

TEST(Sprites, AnIconCoversItsTwentyThreeByTwentyBlock) {
  std::vector<uint8_t> image(23 * 20, Ink);
  freshScreen();
  drawSprite(10, 172, 23, 20, image.data());
  expectExactlyRect(9, 171, 31, 190, Ink);
}

TEST(SavedAreas, SaveAreaReadsRowByRowFromTheTopLeft) {
  // The row number is added to tell rows apart: i * 7 alone grows by 2240 a row, which is a
  // multiple of 256 after four rows, so a read four rows off would go unnoticed.
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
  std::vector<uint8_t> buffer(40000, 0xAB);
  saveArea(60, 75, 240, 125, buffer.data());
  // Rows are packed 181 bytes apart in the buffer, not 320: byte 181 is column 60 of 0-based row
  // 75.
  for (int r = 0; r < 51; ++r)
    for (int c = 0; c < 181; ++c)
      ASSERT_EQ(buffer[r * 181 + c], Screen[(74 + r) * 320 + 60 + c]) << r << "," << c;
  EXPECT_EQ(buffer[9231], 0xAB);  // 181 x 51 bytes and not one more
}

TEST(SavedAreas, RestoreAreaBringsBackExactlyThatRectangle) {
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i * 13 + i / 320);
  const std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
  std::vector<uint8_t> buffer(40000);
  saveArea(60, 75, 240, 125, buffer.data());
  // With the old pixels gone, only restoreArea can bring them back, and a write outside the
  // rectangle shows against the ground.
  std::memset(Screen, Ground, ScreenBytes);
  restoreArea(60, 75, 240, 125, buffer.data());
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 60 && x <= 240 && y >= 74 && y <= 124;
      ASSERT_EQ(Screen[y * 320 + x], inside ? before[y * 320 + x] : Ground) << x << "," << y;
    }
}

TEST(SavedAreas, RoundTripOverADrawingLeavesTheScreenAsItWas) {
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i ^ (i >> 8));
  const std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
  std::vector<uint8_t> buffer(40000);
  // The first rectangle is 320 by 125, 40000 bytes, and fills the buffer exactly; the last is the
  // single pixel at index 63999, the end of the screen.
  for (const auto& rect : {std::vector<int16_t>{0, 1, 319, 125}, {60, 75, 240, 125}, {319, 200, 319, 200}}) {
    saveArea(rect[0], rect[1], rect[2], rect[3], buffer.data());
    fillRect(rect[0], rect[1], rect[2], rect[3], Ink);
    restoreArea(rect[0], rect[1], rect[2], rect[3], buffer.data());
    ASSERT_EQ(std::memcmp(Screen, before.data(), ScreenBytes), 0) << rect[0] << "," << rect[1];
  }
}

TEST(Pen, EveryPrimitiveLeavesItAsItFoundIt) {
  std::vector<uint8_t> buffer(40000);
  const uint8_t image[4] = {1, 2, 3, 4};
  struct Case {
    const char* what;
    void (*draw)(uint8_t*, const uint8_t*);
  };
  // Lambdas without captures convert to plain function pointers, so the buffer and the image come
  // in as parameters, and a case ignores what it does not use.
  const Case cases[] = {
      {"hline", [](uint8_t*, const uint8_t*) { hline(10, 120, 17, Ink); }},
      {"vline", [](uint8_t*, const uint8_t*) { vline(20, 30, 5, Ink); }},
      {"frameRect", [](uint8_t*, const uint8_t*) { frameRect(130, 10, 311, 191, 106); }},
      {"fillRect", [](uint8_t*, const uint8_t*) { fillRect(131, 11, 310, 190, 0); }},
      {"drawSprite", [](uint8_t*, const uint8_t* img) { drawSprite(5, 6, 2, 2, img); }},
      {"saveArea", [](uint8_t* b, const uint8_t*) { saveArea(60, 75, 240, 125, b); }},
      {"restoreArea", [](uint8_t* b, const uint8_t*) { restoreArea(60, 75, 240, 125, b); }},
  };
  // Three starting values, both ends of uint16_t among them: a primitive that left some fixed
  // value in Pen could match one of them at most.
  for (const uint16_t pen : {uint16_t{0}, uint16_t{31839}, uint16_t{65535}}) {
    for (const Case& c : cases) {
      freshScreen();
      Pen = pen;
      c.draw(buffer.data(), image);
      EXPECT_EQ(Pen, pen) << c.what;
    }
  }
}
