// Window frames, radio button pairs and sliders, drawn from the primitives at the
// caller's coordinates.
#include "ui/widgets.h"

#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "ui/colours.h"
#include "ui/images.h"

void drawWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title) {
  const PenKept pen;
  setPen(x1, y1);
  const uint16_t corner = Pen;

  // A title too long to centre starts at the window's corner instead.
  const int length = static_cast<int>(title.size());
  const int span = x2 - x1;
  uint16_t titleStart = corner;
  if (span / 5 > length) titleStart = static_cast<uint16_t>(corner + 960 + span / 2 - (5 * length) / 2);

  frameRect(x1, y1, x2, y2, 0);
  fillRect(x1, y1, x2, static_cast<int16_t>(y1 + 10), 0);
  fillRect(static_cast<int16_t>(x1 + 1), static_cast<int16_t>(y1 + 11), static_cast<int16_t>(x2 - 1),
           static_cast<int16_t>(y2 - 1), WindowBodyColour);
  Pen = titleStart;
  drawText(title, 255);

  // The bevel: light top and left, dark bottom and right; the right edge goes last, so
  // it owns both right-hand corners.
  hline(static_cast<int16_t>(x1 + 1), x2, static_cast<int16_t>(y1 + 11), 20);
  hline(static_cast<int16_t>(x1 + 1), x2, static_cast<int16_t>(y2 - 1), 36);
  vline(static_cast<int16_t>(y1 + 11), static_cast<int16_t>(y2 - 1), static_cast<int16_t>(x1 + 1), 20);
  vline(static_cast<int16_t>(y1 + 11), static_cast<int16_t>(y2 - 1), static_cast<int16_t>(x2 - 1), 36);

  drawSpriteAt(closeBoxOf(x2, y1), 8, 7, CloseBoxSprite);
}

void drawRadioPair(int16_t x, int16_t y, uint8_t selected) {
  const uint8_t* upper = selected == 1 ? RadioOnSprite : RadioOffSprite;
  const uint8_t* lower = selected == 1 ? RadioOffSprite : RadioOnSprite;
  drawSpriteAt(upperRadioOf(x, y), 7, 7, upper);
  drawSpriteAt(lowerRadioOf(x, y), 7, 7, lower);
}

void drawSlider(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t min, int16_t max, int16_t value) {
  drawSpriteAt(sliderUpArrowOf({x1, y1, x2, y2}), 10, 7, ArrowUpSprite);
  drawSpriteAt(sliderDownArrowOf({x1, y1, x2, y2}), 10, 7, ArrowDownSprite);
  // The track also wipes the thumb drawn before.
  fillRect(x1, static_cast<int16_t>(y1 + 7), static_cast<int16_t>(x2 - 3), static_cast<int16_t>(y2 - 8), 35);
  vline(static_cast<int16_t>(y1 + 7), static_cast<int16_t>(y2 - 8), static_cast<int16_t>(x1 - 1), 40);
  vline(static_cast<int16_t>(y1 + 7), static_cast<int16_t>(y2 - 8), static_cast<int16_t>(x2 - 2), 40);

  // Every intermediate is a 16-bit signed value and every division truncates, so a
  // magnification of 100 (percent 101) lands where 99 does, and the percentage is of
  // value itself rather than of value - min.
  const int16_t travel = static_cast<int16_t>(y2 - y1 - 21);
  const int16_t percent =
      static_cast<int16_t>(static_cast<int16_t>(100 * value) / static_cast<int16_t>(max - min));
  const int16_t shift = static_cast<int16_t>(static_cast<int16_t>(travel * percent) / 100);
  drawSprite(x1, static_cast<int16_t>(y2 - 14 - shift), 10, 7, ThumbSprite);
}
