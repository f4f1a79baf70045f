// The main screen: the control panel on the left, the plot area on the right, and the
// readouts that are redrawn one by one when a setting changes.
#include "ui/panel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fractal/params.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "ui/colours.h"
#include "ui/images.h"
#include "ui/widgets.h"

using namespace kelp::fractal;

// The box breaks a text before its 31st character and every 31 after; the blanks make
// each line begin with a word.
const std::string_view StartIconHelp = "THIS ICON STARTS THE PLOTTING PROCESS                 ";
const std::string_view FileIconHelp = "THIS ICON IS FOR LOADING AND  SAVING FILES            ";
const std::string_view CycleIconHelp = "THIS ICON CYCLES THE COLOURS";
const std::string_view ResetButtonHelp = "THIS RESETS KELP ORBIT TO THE ORIGINAL SETTINGS       ";
const std::string_view QuitIconHelp = "THIS ICON QUITS KELP ORBIT   ";

namespace {
static_assert(sizeof("THIS ICON STARTS THE PLOTTING PROCESS                 ") - 1 == 54);
static_assert(sizeof("AN EXPLORER OF MANDELBROT AND  ") - 1 == 31);
static_assert(sizeof("JULIA SETS FOR THE CURIOUS ") - 1 == 27);

// The about text opens with the title, filled with blanks to the box's first line break.
constexpr std::string_view Title = "KELP ORBIT VERSION " KELP_VERSION;
constexpr size_t AboutFirstLine = 30;
constexpr std::string_view AboutRest =
    "AN EXPLORER OF MANDELBROT AND  "  // 31
    "JULIA SETS FOR THE CURIOUS ";     // 27
static_assert(Title.size() <= AboutFirstLine, "the title must fit the about box's first line");
constexpr auto AboutChars = [] {
  std::array<char, AboutFirstLine + AboutRest.size()> text{};
  for (size_t i = 0; i < AboutFirstLine; ++i) text[i] = i < Title.size() ? Title[i] : ' ';
  for (size_t i = 0; i < AboutRest.size(); ++i) text[AboutFirstLine + i] = AboutRest[i];
  return text;
}();
}  // namespace

const std::string_view TitleText = Title;
const std::string_view AboutText(AboutChars.data(), AboutChars.size());

namespace {

constexpr uint8_t PlotBackground = 0;
constexpr uint8_t PlotFrameColour = 106;

// The product is formed in 16 bits, as the slider arrows keep it, and widened with its sign.
int32_t magnifiedBy() { return zoomProduct(Params); }

void drawCentreLines(double x, double y) {
  setPen(10, 20);
  drawText("CENTRE X:", TextColour);
  drawText(realToText(x), TextColour);
  setPen(10, 26);
  drawText("       Y:", TextColour);
  drawText(realToText(y), TextColour);
}

void drawModeLine() {
  setPen(10, 162);
  drawText("MODE : ", TextColour);
  drawText(Params.juliaMode != FractalMode::Mandelbrot ? "JULIA" : "MANDELBROT", TextColour);
}

// A number on the panel's background, cleared from (x, y) to (x2, y2) first.
void drawNumberReadout(int16_t x, int16_t y, int16_t x2, int16_t y2, int32_t value) {
  const PenKept pen;
  fillRect(x, y, x2, y2, PanelColour);
  setPen(x, y);
  drawText(intToText(value), TextColour);
}
}  // namespace

void drawControlPanel() {
  const PenKept pen;
  const PanelLayout& at = PanelSpots;
  const Rect& plot = at.plotArea;
  clearScreen(PanelColour);
  // The rectangle operations take 0-based columns: the black square is the picture's.
  fillRect(plot.x1, plot.y1, static_cast<int16_t>(plot.x2 - 1), static_cast<int16_t>(plot.y2 - 1),
           PlotBackground);
  frameRect(static_cast<int16_t>(plot.x1 - 1), static_cast<int16_t>(plot.y1 - 1), plot.x2, plot.y2,
            PlotFrameColour);

  drawSpriteAt(at.startIcon, 23, 20,
               Params.juliaMode != FractalMode::Mandelbrot ? StartIconJulia : StartIconMandelbrot);
  drawSpriteAt(at.fileIcon, 23, 20, FileIcon);
  drawSpriteAt(at.cycleIcon, 23, 20, CycleIcon);
  drawSpriteAt(at.quitIcon, 23, 20, QuitIcon);
  drawSpriteAt(at.resetButton, 31, 11, ResetButtonSprite);

  setPen(10, 55);
  drawText("RESOLUTION", TextColour);
  setPen(29, 152);
  drawText(intToText(Params.iterationLimit), TextColour);
  drawSliderAt(at.iterationSlider, 256, Params.iterationLimit);

  setPen(75, 55);
  drawText("MAGNIFIED", TextColour);
  setPen(89, 152);
  drawText(intToText(magnifiedBy()), TextColour);
  drawSliderAt(at.magnificationSlider, 100, Params.magnification);

  // The multiplier's value follows straight on from the nine characters of its label.
  setPen(50, 43);
  drawText("MAGNIF * ", TextColour);
  drawText(intToText(Params.multiplier), TextColour);
  drawSpriteAt(at.multiplierUp, 10, 7, ArrowUpSprite);
  drawSpriteAt(at.multiplierDown, 10, 7, ArrowDownSprite);

  setPen(at.titleLine.x1, at.titleLine.y1);
  drawText(TitleText, TextColour);
  hline(at.titleLine.x1, at.titleLine.x2, static_cast<int16_t>(at.titleLine.y2 + 1), TextColour);
  drawCentreLines(Params.centreX, Params.centreY);
  drawModeLine();
  hline(10, 120, 33, TextColour);
}

void drawSliderAt(const Rect& slider, int16_t maximum, int16_t value) {
  drawSlider(slider.x1, slider.y1, slider.x2, slider.y2, 1, maximum, value);
}

// The callers put the Pen back around the readouts as well; doing it here too keeps a
// forgotten restore from drawing the pointer in the panel.
void drawCentreReadout(double x, double y) {
  const PenKept pen;
  // To the panel's last column: a centre beyond 100 either way makes a longer line.
  fillRect(10, 20, 129, 32, PanelColour);
  drawCentreLines(x, y);
}

void drawModeReadout() {
  const PenKept pen;
  fillRect(9, 161, 129, 167, PanelColour);
  drawModeLine();
}

void drawIterationReadout() { drawNumberReadout(29, 152, 45, 159, Params.iterationLimit); }

void drawMagnificationReadout() { drawNumberReadout(89, 152, 115, 157, magnifiedBy()); }

void drawMultiplierReadout() { drawNumberReadout(95, 43, 113, 48, Params.multiplier); }
