// The built-in images and the widgets made from them: windows, radio pairs, sliders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/text.h"
#include "tests/support/screen.h"
#include "ui/images.h"
#include "ui/widgets.h"

namespace {

// Values no widget or image uses, so that every pixel a widget leaves shows.
void patternScreen() {
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(200 + (i * 7 + i / 320) % 50);
}
bool isPattern(uint8_t v) { return v >= 200 && v < 250; }

// Whether the glyph of code is drawn in colour in the cell at 0-based (x, y).
bool showsGlyph(int x, int y, char code, uint8_t colour) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const bool set = Font[5 * (code - 33) + r] & (16 >> c);
      if (set != (Screen[(y + r) * 320 + x + c] == colour)) return false;
    }
  return true;
}

struct ImageRef {
  const char* name;
  const uint8_t* px;
  int w, h;
};
const ImageRef FacedImages[] = {
    {"StartIconMandelbrot", StartIconMandelbrot, 23, 20},
    {"StartIconJulia", StartIconJulia, 23, 20},
    {"FileIcon", FileIcon, 23, 20},
    {"CycleIcon", CycleIcon, 23, 20},
    {"QuitIcon", QuitIcon, 23, 20},
    {"ResetButtonSprite", ResetButtonSprite, 31, 11},
    {"OkButtonSprite", OkButtonSprite, 31, 11},
    {"CancelButtonSprite", CancelButtonSprite, 31, 11},
};

}  // namespace

TEST(Images, NoneIsTransparentAnywhere) {
  std::vector<ImageRef> all(std::begin(FacedImages), std::end(FacedImages));
  all.insert(all.end(), {{"CloseBoxSprite", CloseBoxSprite, 8, 7},
                         {"ArrowUpSprite", ArrowUpSprite, 10, 7},
                         {"ArrowDownSprite", ArrowDownSprite, 10, 7},
                         {"ThumbSprite", ThumbSprite, 10, 7},
                         {"RadioOnSprite", RadioOnSprite, 7, 7},
                         {"RadioOffSprite", RadioOffSprite, 7, 7}});
  for (const ImageRef& image : all)
    for (int i = 0; i < image.w * image.h; ++i) EXPECT_NE(image.px[i], 255) << image.name << " pixel " << i;
}

TEST(Images, BevelledFaceEdges) {
  // White top row and left column, dark right column and bottom row, the bottom-left
  // pixel white: on every icon and button, none of which draws over its edges.
  for (const ImageRef& image : FacedImages) {
    for (int c = 0; c < image.w; ++c) {
      EXPECT_EQ(image.px[c], 16) << image.name << " top, column " << c;
      EXPECT_EQ(image.px[(image.h - 1) * image.w + c], c == 0 ? 16 : 42)
          << image.name << " bottom, column " << c;
    }
    for (int r = 1; r < image.h - 1; ++r) {
      EXPECT_EQ(image.px[r * image.w], 16) << image.name << " left, row " << r;
      EXPECT_EQ(image.px[r * image.w + image.w - 1], 42) << image.name << " right, row " << r;
    }
  }
}

TEST(Images, BevelledFaceShadesBySumOfRowAndColumn) {
  // Rows 1 and 2 of the OK button carry no lettering: s = r + c runs through every band.
  const int shadeOfSum[32] = {23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 24, 24, 25, 26,
                              26, 27, 28, 28, 28, 29, 30, 30, 30, 30, 31, 31, 31, 31, 31, 31};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 29; ++c) EXPECT_EQ(OkButtonSprite[r * 31 + c], shadeOfSum[r + c]) << "s = " << r + c;
  // Far corners of an icon: s = 2 and s = 38.
  EXPECT_EQ(QuitIcon[1 * 23 + 1], 23);
  EXPECT_EQ(QuitIcon[18 * 23 + 21], 31);
}

TEST(Images, PictureSpansOverTheFace) {
  struct Case {
    const char* what;
    const uint8_t* px;
    int row, column, value;
  };
  const Case cases[] = {
      {"Mandelbrot first span", StartIconMandelbrot, 2, 8, 129},
      {"Mandelbrot last of row 2", StartIconMandelbrot, 2, 14, 132},
      {"Mandelbrot face beside row 2", StartIconMandelbrot, 2, 15, 27},  // s = 17
      {"Mandelbrot body", StartIconMandelbrot, 12, 7, 0},
      {"Mandelbrot row 12 end", StartIconMandelbrot, 12, 18, 137},
      {"Mandelbrot last row", StartIconMandelbrot, 17, 16, 137},
      {"Julia spiral", StartIconJulia, 10, 8, 117},
      {"Julia row 8", StartIconJulia, 8, 19, 155},
      {"Julia face beside row 16", StartIconJulia, 16, 16, 31},
      {"File kept face", FileIcon, 15, 4, 28},  // '.' at s = 19
      {"File kept face right", FileIcon, 15, 18, 31},
      {"File row 15 end", FileIcon, 15, 19, 45},
      {"File row 3", FileIcon, 3, 18, 43},
      {"File face after row 3", FileIcon, 3, 19, 30},
      {"Cycle top", CycleIcon, 3, 9, 12},
      {"Cycle inside the ring", CycleIcon, 9, 11, 28},  // s = 20
      {"Cycle right", CycleIcon, 9, 18, 1},
      {"Cycle bottom", CycleIcon, 16, 13, 4},
      {"Quit E", QuitIcon, 10, 20, 0},
      {"Quit gap", QuitIcon, 8, 4, 24},  // s = 12
      {"Quit last row", QuitIcon, 13, 12, 40},
      {"OK lettering", OkButtonSprite, 3, 12, 0},
      {"OK face", OkButtonSprite, 3, 11, 25},  // s = 14
      {"CANCEL grey", CancelButtonSprite, 5, 13, 39},
      {"CANCEL grey", CancelButtonSprite, 5, 14, 39},
      {"CANCEL last letter", CancelButtonSprite, 7, 28, 0},
      {"RESET lettering", ResetButtonSprite, 7, 15, 0},
      {"RESET face", ResetButtonSprite, 7, 16, 30},
  };
  for (const Case& c : cases) {
    const int w =
        (c.px == OkButtonSprite || c.px == CancelButtonSprite || c.px == ResetButtonSprite) ? 31 : 23;
    EXPECT_EQ(c.px[c.row * w + c.column], c.value) << c.what << ", row " << c.row << ", column " << c.column;
  }
}

TEST(Images, WholeRowsOfPictures) {
  const uint8_t mandelbrotRow12[23] = {16, 24, 25, 26, 132, 103, 111, 0,  0,  0,  0, 0,
                                       0,  0,  0,  0,  111, 107, 137, 31, 31, 31, 42};
  EXPECT_EQ(std::memcmp(StartIconMandelbrot + 12 * 23, mandelbrotRow12, 23), 0);
  // Lettering rows are over all 31 columns: 0 where the grid has '#', the face elsewhere.
  const char* okRow5 = "...........#..#..##............";
  for (int c = 0; c < 31; ++c) EXPECT_EQ(OkButtonSprite[5 * 31 + c] == 0, okRow5[c] == '#') << c;
}

TEST(Images, SmallSprites) {
  const uint8_t closeRow3[8] = {16, 25, 37, 38, 39, 40, 30, 36};
  EXPECT_EQ(std::memcmp(CloseBoxSprite + 3 * 8, closeRow3, 8), 0);
  EXPECT_EQ(CloseBoxSprite[7], 31);
  EXPECT_EQ(CloseBoxSprite[6 * 8], 31);
  const uint8_t upRow4[10] = {16, 29, 33, 30, 30, 30, 30, 24, 31, 42};
  const uint8_t downRow4[10] = {16, 29, 29, 30, 32, 19, 30, 31, 31, 42};
  const uint8_t thumbRow2[10] = {16, 28, 28, 29, 29, 30, 30, 30, 30, 42};
  EXPECT_EQ(std::memcmp(ArrowUpSprite + 40, upRow4, 10), 0);
  EXPECT_EQ(std::memcmp(ArrowDownSprite + 40, downRow4, 10), 0);
  EXPECT_EQ(std::memcmp(ThumbSprite + 20, thumbRow2, 10), 0);
  // The three share their frame rows.
  EXPECT_EQ(std::memcmp(ArrowUpSprite, ThumbSprite, 10), 0);
  EXPECT_EQ(std::memcmp(ArrowDownSprite + 60, ThumbSprite + 60, 10), 0);
}

TEST(Images, RadioOffIsRadioOnWithAnEmptyCentre) {
  const uint8_t onRow3[7] = {36, 30, 39, 39, 39, 30, 16};
  EXPECT_EQ(std::memcmp(RadioOnSprite + 21, onRow3, 7), 0);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      const bool centre = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      EXPECT_EQ(RadioOffSprite[r * 7 + c], centre ? 30 : RadioOnSprite[r * 7 + c]) << r << "," << c;
    }
  for (const int corner : {0, 6, 42, 48}) EXPECT_EQ(RadioOnSprite[corner], 30);
}

TEST(DrawWindow, MessageBoxGeometry) {
  patternScreen();
  setPen(160, 100);
  drawWindow(80, 75, 240, 125, "EXIT");
  EXPECT_EQ(Pen, 99 * 320 + 159);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint8_t v = Screen[y * 320 + x];
      const bool inside = x >= 80 && x <= 240 && y >= 74 && y <= 124;
      ASSERT_EQ(isPattern(v), !inside) << "column " << x << ", row " << y;
    }
  auto at = [](int x, int y) { return Screen[y * 320 + x]; };
  // Outline and title bar black (rows 74 to 84) away from the title and the close box.
  for (const int y : {74, 84, 124}) EXPECT_EQ(at(100, y), 0) << y;
  for (const int y : {74, 100, 124}) {
    EXPECT_EQ(at(80, y), 0) << y;
    EXPECT_EQ(at(240, y), 0) << y;
  }
  EXPECT_EQ(at(81, 76), 0);
  EXPECT_EQ(at(238, 84), 0);
  // Body 30, framed by the bevel: 20 on the left and top, 36 on the right and bottom,
  // both right-hand corners 36.
  EXPECT_EQ(at(82, 86), 30);
  EXPECT_EQ(at(238, 122), 30);
  EXPECT_EQ(at(81, 85), 20);
  EXPECT_EQ(at(238, 85), 20);
  EXPECT_EQ(at(239, 85), 36);
  EXPECT_EQ(at(81, 123), 20);
  EXPECT_EQ(at(82, 123), 36);
  EXPECT_EQ(at(239, 123), 36);
  EXPECT_EQ(at(81, 100), 20);
  EXPECT_EQ(at(239, 100), 36);
  // The title in white, the cell row 77 from column 149; the close box at columns 230
  // to 237, rows 76 to 82.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(showsGlyph(149 + 5 * i, 77, "EXIT"[i], 255)) << i;
  EXPECT_EQ(at(148, 77), 0);
  EXPECT_TRUE(showsImage(230, 76, 8, 7, CloseBoxSprite));
  EXPECT_EQ(at(229, 76), 0);
  EXPECT_EQ(at(238, 82), 0);
}

TEST(DrawWindow, TitleCentredOnlyWhenShorterThanAFifthOfTheWidth) {
  // For a span of 160 a title of 31 characters is centred, one of 32 starts at the corner.
  struct Case {
    int length, column, row;
  };
  for (const Case c : {Case{4, 149, 77}, Case{1, 157, 77}, Case{31, 82, 77}, Case{32, 79, 74}}) {
    patternScreen();
    drawWindow(80, 75, 240, 125, std::string(c.length, 'H'));
    EXPECT_TRUE(showsGlyph(c.column, c.row, 'H', 255)) << c.length;
    EXPECT_FALSE(showsGlyph(c.column - 5, c.row, 'H', 255)) << c.length;
  }
}

TEST(DrawRadioPair, SelectedOneIsTheUpperAnythingElseTheLower) {
  struct Case {
    uint8_t selected;
    bool upperOn;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{255, false}}) {
    patternScreen();
    const uint16_t pen = Pen = 1000;
    drawRadioPair(185, 140, c.selected);
    EXPECT_EQ(Pen, pen);
    EXPECT_TRUE(showsImage(184, 139, 7, 7, c.upperOn ? RadioOnSprite : RadioOffSprite)) << int{c.selected};
    EXPECT_TRUE(showsImage(184, 151, 7, 7, c.upperOn ? RadioOffSprite : RadioOnSprite)) << int{c.selected};
    for (int y = 146; y <= 150; ++y) EXPECT_TRUE(isPattern(Screen[y * 320 + 186])) << "gap row " << y;
  }
}

namespace {

// The drawSprite row (1-based) of the thumb found on the slider with its arrows at
// 0-based column 29; 0 when there is none or more than one.
int thumbRow() {
  int found = 0;
  for (int y = 0; y + 7 <= 200; ++y)
    if (showsImage(29, y, 10, 7, ThumbSprite)) {
      if (found) return 0;
      found = y + 1;
    }
  return found;
}

}  // namespace

TEST(DrawSlider, ThumbRowsOfThePanelSliders) {
  struct Case {
    int16_t min, max, value;
    int row;
  };
  const Case cases[] = {
      {1, 256, 1, 136},   {1, 256, 2, 136},  {1, 256, 3, 136}, {1, 256, 15, 133},
      {1, 256, 128, 104}, {1, 256, 256, 72}, {1, 100, 1, 136}, {1, 100, 50, 104},
      {1, 100, 99, 72},   {1, 100, 100, 72},  // percent 101 lands where 100 does
  };
  for (const Case& c : cases) {
    patternScreen();
    drawSlider(30, 65, 40, 150, c.min, c.max, c.value);
    EXPECT_EQ(thumbRow(), c.row) << c.min << ".." << c.max << " value " << c.value;
  }
}

TEST(DrawSlider, SixteenBitTruncatingArithmetic) {
  struct Case {
    const char* what;
    int16_t min, max, value;
    int row;
  };
  const Case cases[] = {
      // percent -1000 / 255 truncates to -3 (not -4), shift -192 / 100 to -1 (not -2).
      {"negative value truncates toward zero", 1, 256, -10, 137},
      // 100 x 700 wraps to 4464, and 4464 / 30000 is 0; unwrapped it would be 2.
      {"100 x value wraps", 0, 30000, 700, 136},
      // percent 1024, and 64 x 1024 wraps to 0.
      {"travel x percent wraps", 0, 25, 256, 136},
  };
  for (const Case& c : cases) {
    patternScreen();
    drawSlider(30, 65, 40, 150, c.min, c.max, c.value);
    EXPECT_EQ(thumbRow(), c.row) << c.what;
  }
}

TEST(DrawSlider, ArrowsTrackEdgesAndNothingElse) {
  patternScreen();
  const uint16_t pen = Pen = 31839;
  drawSlider(30, 65, 40, 150, 1, 256, 15);
  EXPECT_EQ(Pen, pen);
  EXPECT_TRUE(showsImage(29, 64, 10, 7, ArrowUpSprite));
  EXPECT_TRUE(showsImage(29, 142, 10, 7, ArrowDownSprite));
  for (int y = 71; y <= 141; ++y) {
    const bool underThumb = y >= 132 && y <= 138;
    if (underThumb) continue;
    EXPECT_EQ(Screen[y * 320 + 29], 40) << y;
    EXPECT_EQ(Screen[y * 320 + 38], 40) << y;
    for (int x = 30; x <= 37; ++x) EXPECT_EQ(Screen[y * 320 + x], 35) << x << "," << y;
  }
  // Only columns 29 to 38 and rows 64 to 148 are touched.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 29 && x <= 38 && y >= 64 && y <= 148;
      ASSERT_EQ(isPattern(Screen[y * 320 + x]), !inside) << x << "," << y;
    }
}

TEST(DrawSlider, RedrawWipesTheOldThumb) {
  patternScreen();
  drawSlider(90, 65, 100, 150, 1, 100, 50);
  drawSlider(90, 65, 100, 150, 1, 100, 1);
  const std::vector<uint8_t> redrawn(Screen, Screen + ScreenBytes);
  patternScreen();
  drawSlider(90, 65, 100, 150, 1, 100, 1);
  EXPECT_EQ(std::memcmp(Screen, redrawn.data(), ScreenBytes), 0);
}
