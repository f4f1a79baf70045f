// The main screen as the panel lays it out, and the readouts that redraw parts of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/state.h"
#include "fractal/params.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "tests/support/screen.h"
#include "ui/images.h"
#include "ui/panel.h"
#include "ui/widgets.h"

using namespace kelp::fractal;

namespace {

constexpr uint8_t PanelGrey = 31;
constexpr uint8_t TextBlue = 153;

uint8_t at(int x, int y) { return Screen[y * 320 + x]; }

class ControlPanel : public testing::Test {
 protected:
  void SetUp() override {
    resetParams();
    computeView();
    initInterfaceState();
    std::memset(Screen, 77, ScreenBytes);
  }
  // The whole screen as a fresh panel shows the current settings.
  std::vector<uint8_t> freshPanel() {
    const std::vector<uint8_t> current = screenNow();
    drawControlPanel();
    std::vector<uint8_t> fresh = screenNow();
    std::memcpy(Screen, current.data(), ScreenBytes);
    return fresh;
  }
};

}  // namespace

TEST_F(ControlPanel, DefaultScreen) {
  setPen(160, 100);
  drawControlPanel();
  EXPECT_EQ(Pen, 99 * 320 + 159);

  // Texts, each at its 0-based cell position.
  EXPECT_EQ(readCells(9, 9, 23, TextBlue, ZeroOrO::Zero), "KELP 0RBIT VERSI0N 1.2 ");
  EXPECT_EQ(readCells(9, 19, 17, TextBlue, ZeroOrO::Zero), "CENTRE X:0.00000 ");
  EXPECT_EQ(readCells(9, 25, 17, TextBlue, ZeroOrO::Zero), "       Y:0.00000 ");
  EXPECT_EQ(readCells(49, 42, 11, TextBlue, ZeroOrO::Zero), "MAGNIF * 1 ");
  EXPECT_EQ(readCells(9, 54, 11, TextBlue, ZeroOrO::Zero), "RES0LUTI0N ");
  EXPECT_EQ(readCells(74, 54, 10, TextBlue, ZeroOrO::Zero), "MAGNIFIED ");
  EXPECT_EQ(readCells(28, 151, 3, TextBlue, ZeroOrO::Zero), "15 ");
  EXPECT_EQ(readCells(88, 151, 2, TextBlue, ZeroOrO::Zero), "1 ");
  EXPECT_EQ(readCells(9, 161, 18, TextBlue, ZeroOrO::Zero), "M0DE : MANDELBR0T ");

  // The two rules: columns 10 to 119 of rows 16 and 32.
  for (const int y : {16, 32}) {
    EXPECT_EQ(at(9, y), PanelGrey) << y;
    for (int x = 10; x <= 119; ++x) EXPECT_EQ(at(x, y), TextBlue) << x << "," << y;
    EXPECT_EQ(at(120, y), PanelGrey) << y;
  }

  // The plot area black in its green frame, the rest of the right-hand side grey.
  for (int y = 0; y < 200; ++y)
    for (int x = 125; x < 320; ++x) {
      const bool frame =
          (x == 130 || x == 311) ? (y >= 9 && y <= 190) : ((y == 9 || y == 190) && x > 130 && x < 311);
      const bool plot = x >= 131 && x <= 310 && y >= 10 && y <= 189;
      ASSERT_EQ(at(x, y), frame ? 106 : plot ? 0 : PanelGrey) << x << "," << y;
    }

  // Images at their places.
  EXPECT_TRUE(showsImage(9, 171, 23, 20, StartIconMandelbrot));
  EXPECT_TRUE(showsImage(40, 171, 23, 20, FileIcon));
  EXPECT_TRUE(showsImage(71, 171, 23, 20, CycleIcon));
  EXPECT_TRUE(showsImage(102, 171, 23, 20, QuitIcon));
  EXPECT_TRUE(showsImage(9, 39, 31, 11, ResetButtonSprite));
  EXPECT_TRUE(showsImage(114, 37, 10, 7, ArrowUpSprite));
  EXPECT_TRUE(showsImage(114, 44, 10, 7, ArrowDownSprite));
  EXPECT_TRUE(showsImage(29, 64, 10, 7, ArrowUpSprite));
  EXPECT_TRUE(showsImage(29, 142, 10, 7, ArrowDownSprite));
  EXPECT_TRUE(showsImage(89, 64, 10, 7, ArrowUpSprite));
  EXPECT_TRUE(showsImage(89, 142, 10, 7, ArrowDownSprite));
  // Thumbs at drawSprite rows 133 (iterations 15) and 136 (magnification 1).
  EXPECT_TRUE(showsImage(29, 132, 10, 7, ThumbSprite));
  EXPECT_TRUE(showsImage(89, 135, 10, 7, ThumbSprite));
  // Between the icons, below them and at the screen's corners: panel grey.
  for (const auto& [x, y] :
       {std::pair{32, 180}, {0, 0}, {0, 199}, {319, 0}, {319, 199}, {60, 195}, {125, 100}})
    EXPECT_EQ(at(x, y), PanelGrey) << x << "," << y;
}

TEST_F(ControlPanel, JuliaModeAndOtherValues) {
  Params.juliaMode = FractalMode::Julia;
  Params.centreX = -0.75;
  Params.centreY = 1.25;
  Params.iterationLimit = 256;
  Params.magnification = 100;
  Params.multiplier = 100;
  drawControlPanel();
  EXPECT_TRUE(showsImage(9, 171, 23, 20, StartIconJulia));
  EXPECT_EQ(readCells(9, 161, 13, TextBlue, ZeroOrO::Zero), "M0DE : JULIA ");
  EXPECT_EQ(readCells(9, 19, 18, TextBlue, ZeroOrO::Zero), "CENTRE X:-0.75000 ");
  EXPECT_EQ(readCells(9, 25, 17, TextBlue, ZeroOrO::Zero), "       Y:1.25000 ");
  EXPECT_EQ(readCells(28, 151, 4, TextBlue, ZeroOrO::Zero), "256 ");
  EXPECT_EQ(readCells(88, 151, 6, TextBlue, ZeroOrO::Zero), "10000 ");
  EXPECT_EQ(readCells(49, 42, 13, TextBlue, ZeroOrO::Zero), "MAGNIF * 100 ");
  EXPECT_TRUE(showsImage(29, 71, 10, 7, ThumbSprite));  // iterations at the top
  EXPECT_TRUE(showsImage(89, 71, 10, 7, ThumbSprite));  // magnification 100 as 99
}

TEST_F(ControlPanel, ClearsAPictureAndKeepsThePen) {
  drawControlPanel();
  const std::vector<uint8_t> clean = screenNow();
  std::memset(Screen, 5, ScreenBytes);  // a plot and more
  Pen = 12345;
  drawControlPanel();
  EXPECT_EQ(Pen, 12345);
  EXPECT_EQ(std::memcmp(Screen, clean.data(), ScreenBytes), 0);
}

TEST_F(ControlPanel, ReadoutsRedrawnAfterAChangeLookLikeAFreshPanel) {
  // From the longest values to the shortest and back: each readout must clear what the
  // old value left, and draw the new one exactly where the panel does.
  struct Settings {
    double x, y;
    int16_t iterations, magnification, multiplier;
    uint8_t julia;
  };
  const Settings steps[] = {
      {0.0, 0.0, 15, 1, 1, 0},
      {-1.99999, -1.23456, 256, 100, 100, 1},
      {0.000006, -0.000001, 1, 1, 1, 0},
      {1.5, 0.024, 100, 37, 3, 1},
      {-0.75, 0.0, 2, 99, 100, 0},
      // A centre beyond 100 either way (fifty recentrings toward one side, or a file) makes a
      // longer line, whose last digits must go when a shorter one follows.
      {-12345.6789, 2345.5, 15, 1, 1, 0},
      {0.5, -0.25, 15, 1, 1, 0},
  };
  drawControlPanel();
  for (const Settings& s : steps) {
    Params.centreX = s.x;
    Params.centreY = s.y;
    Params.iterationLimit = s.iterations;
    Params.magnification = s.magnification;
    Params.multiplier = s.multiplier;
    Params.juliaMode = s.julia ? FractalMode::Julia : FractalMode::Mandelbrot;
    // As the click handlers do: slider, readout; the icon goes with the mode line.
    const uint16_t pen = Pen = 31839;
    drawCentreReadout(s.x, s.y);
    drawModeReadout();
    drawSprite(10, 172, 23, 20, s.julia ? StartIconJulia : StartIconMandelbrot);
    drawSlider(30, 65, 40, 150, 1, 256, s.iterations);
    drawIterationReadout();
    drawSlider(90, 65, 100, 150, 1, 100, s.magnification);
    drawMultiplierReadout();
    drawMagnificationReadout();
    EXPECT_EQ(Pen, pen);
    const std::vector<uint8_t> expected = freshPanel();
    for (unsigned i = 0; i < ScreenBytes; ++i)
      ASSERT_EQ(Screen[i], expected[i]) << "column " << i % 320 << ", row " << i / 320 << ", centre " << s.x;
  }
}

TEST_F(ControlPanel, ReadoutsTouchOnlyTheirRectangles) {
  struct Case {
    const char* what;
    void (*draw)();
    int left, top, right, bottom;  // 0-based, inclusive
  };
  const Case cases[] = {
      {"centre", [] { drawCentreReadout(-1.5, -1.5); }, 10, 19, 129, 31},
      {"mode", [] { drawModeReadout(); }, 9, 160, 129, 166},
      {"iterations", [] { drawIterationReadout(); }, 29, 151, 45, 158},
      {"magnification", [] { drawMagnificationReadout(); }, 89, 151, 115, 156},
      {"multiplier", [] { drawMultiplierReadout(); }, 95, 42, 113, 47},
  };
  Params.iterationLimit = 256;
  Params.magnification = 100;
  Params.multiplier = 100;
  for (const Case& c : cases) {
    std::memset(Screen, 77, ScreenBytes);
    c.draw();
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(at(x, y) != 77, inside) << c.what << ": column " << x << ", row " << y;
      }
  }
}
