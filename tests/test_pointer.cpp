// The program's own pointer: drawn and taken off at the Pen without leaving a trace.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/state.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "tests/support/screen.h"

using namespace kelp::gfx;

namespace {

// Fills the screen with values from 100 to 149, so no background pixel can equal the arrow's 16 to
// 26 and 42, the transparent 255 or a zero. Neighbours in a row differ by 31 modulo 50, so a block
// put back even one pixel off would show.
void patternScreen() {
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(100 + (i * 31 + i / 320) % 50);
}

// The pointer state, the Pen and the screen are globals shared by the tests, so the interface
// state is set up again before each one. The screen is not painted here; tests that compare it
// call patternScreen first.
class PointerTest : public testing::Test {
 protected:
  void SetUp() override { initInterfaceState(); }
};

}  // namespace

TEST_F(PointerTest, StartsAsTheArrowOverZeroes) {
  // 104 bytes are 13 rows of 8 pixels, stored row by row.
  EXPECT_EQ(std::memcmp(Pointer.pointerImage, arrowShape, 104), 0);
  for (const uint8_t b : Pointer.pointerSaveUnder) EXPECT_EQ(b, 0);
  EXPECT_TRUE(Pointer.pointerVisible);
  EXPECT_EQ(Pointer.wantedShape, PointerShape::Arrow);
  EXPECT_EQ(Pointer.currentShape, PointerShape::Arrow);
}

TEST_F(PointerTest, ArrowShape) {
  // Tip at the top left, outline 42, body only the greys 16 to 26, 63 pixels shown.
  EXPECT_EQ(arrowShape[0], 42);
  int shown = 0;
  for (int i = 0; i < 104; ++i) {
    const uint8_t v = arrowShape[i];
    // 255 marks a transparent pixel, which drawing leaves as the background.
    if (v == 255) continue;
    ++shown;
    EXPECT_TRUE(v == 42 || (v >= 16 && v <= 26)) << i;
  }
  EXPECT_EQ(shown, 63);
  // A few rows in full.
  const uint8_t row6[8] = {42, 17, 18, 19, 20, 21, 22, 42};
  const uint8_t row9[8] = {42, 42, 255, 42, 23, 42, 255, 255};
  const uint8_t row12[8] = {255, 255, 255, 255, 42, 42, 255, 255};
  EXPECT_EQ(std::memcmp(arrowShape + 48, row6, 8), 0);
  EXPECT_EQ(std::memcmp(arrowShape + 72, row9, 8), 0);
  EXPECT_EQ(std::memcmp(arrowShape + 96, row12, 8), 0);
}

TEST_F(PointerTest, DrawChangesOnlyTheArrowsOwnPixelsAtThePen) {
  patternScreen();
  const std::vector<uint8_t> before = screenNow();
  setPen(160, 100);
  const uint16_t pen = Pen;
  drawPointer();
  EXPECT_EQ(Pen, pen);
  int changed = 0;
  for (unsigned i = 0; i < ScreenBytes; ++i) {
    // The Pen counts from 1, so (160, 100) puts the block's top left at column 159, row 99. The
    // casts come before the subtraction so that pixels above or left of the block give negative
    // values, not huge unsigned ones.
    const int r = static_cast<int>(i / 320) - 99, c = static_cast<int>(i % 320) - 159;
    const bool inBlock = r >= 0 && r < 13 && c >= 0 && c < 8;
    const uint8_t expected = inBlock && arrowShape[8 * r + c] != 255 ? arrowShape[8 * r + c] : before[i];
    ASSERT_EQ(Screen[i], expected) << i;
    changed += Screen[i] != before[i];
  }
  EXPECT_EQ(changed, 63);  // the pattern never holds the arrow's greys
  // The whole block is kept, the transparent pixels too.
  for (int r = 0; r < 13; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(Pointer.pointerSaveUnder[8 * r + c], before[(99 + r) * 320 + 159 + c]);
}

TEST_F(PointerTest, DrawThenHideRestoresTheScreenExactly) {
  // At the start position and at the far corner the limits allow (columns 312 to 319,
  // rows 187 to 199): nothing outside the block, nothing outside the screen.
  for (const auto& [x, y] : {std::pair<int16_t, int16_t>{160, 100}, {1, 1}, {313, 188}}) {
    patternScreen();
    const std::vector<uint8_t> before = screenNow();
    setPen(x, y);
    const uint16_t pen = Pen;
    drawPointer();
    hidePointer();
    EXPECT_EQ(Pen, pen);
    EXPECT_EQ(std::memcmp(Screen, before.data(), ScreenBytes), 0) << x << "," << y;
  }
}

TEST_F(PointerTest, FirstHideWritesTheZeroesItStartedWith) {
  patternScreen();
  setPen(160, 100);
  // With no draw before it, hiding copies the initial zeroes over the whole block, transparent
  // pixels included. A hide therefore restores the background only after a draw at the same Pen.
  hidePointer();
  for (int r = 0; r < 13; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Screen[(99 + r) * 320 + 159 + c], 0);
  // The pixel just above the block keeps its pattern value, 137.
  EXPECT_EQ(Screen[98 * 320 + 159], 100 + ((98 * 320 + 159) * 31 + 98) % 50);
}

TEST_F(PointerTest, MovingTheBlockTakesTheBackgroundAlong) {
  patternScreen();
  const std::vector<uint8_t> before = screenNow();
  setPen(100, 50);
  drawPointer();
  // Hiding writes the saved block at the current Pen, so it must come before setPen moves it. Here
  // the two blocks share columns 103 to 106 of rows 54 to 61.
  hidePointer();
  setPen(104, 55);  // overlapping the old place
  drawPointer();
  hidePointer();
  EXPECT_EQ(std::memcmp(Screen, before.data(), ScreenBytes), 0);
}

TEST_F(PointerTest, BlankShapeDrawsNothingAndTheArrowComesBack) {
  Pointer.wantedShape = PointerShape::Blank;
  // Setting wantedShape is only a request; this call loads the image and updates currentShape.
  selectPointerShape();
  EXPECT_EQ(Pointer.currentShape, PointerShape::Blank);
  for (const uint8_t b : Pointer.pointerImage) EXPECT_EQ(b, 255);
  patternScreen();
  const std::vector<uint8_t> before = screenNow();
  setPen(50, 50);
  drawPointer();
  EXPECT_EQ(std::memcmp(Screen, before.data(), ScreenBytes), 0);

  Pointer.wantedShape = PointerShape::Arrow;
  selectPointerShape();
  EXPECT_EQ(Pointer.currentShape, PointerShape::Arrow);
  EXPECT_EQ(std::memcmp(Pointer.pointerImage, arrowShape, 104), 0);
}

TEST_F(PointerTest, SelectingDrawsNothing) {
  patternScreen();
  const std::vector<uint8_t> before = screenNow();
  Pointer.wantedShape = PointerShape::Blank;
  selectPointerShape();
  Pointer.wantedShape = PointerShape::Arrow;
  selectPointerShape();
  EXPECT_EQ(std::memcmp(Screen, before.data(), ScreenBytes), 0);
}
