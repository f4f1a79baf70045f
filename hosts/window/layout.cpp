// Where the picture goes in the window and how the pointer maps onto it.
#include "hosts/window/layout.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/png.h"

// Integer arithmetic ties the window's pixels to the picture: pictureRect places it,
// outputToDriver takes such a rectangle to map the pointer back, and registerColour packs opaque
// ARGB pixels.
uint32_t registerColour(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t{widenComponent(red)} << 16 | uint32_t{widenComponent(green)} << 8 |
         widenComponent(blue);
}

int fittingScale(int w, int h, bool tallPixels) {
  return std::max(1, std::min(w / DisplayWidth, h / (tallPixels ? TallHeight : DisplayHeight)));
}

SDL_Rect pictureRect(int w, int h, bool tallPixels) {
  const int baseW = DisplayWidth, baseH = tallPixels ? TallHeight : DisplayHeight;
  int pw, ph;
  const int whole = std::min(w / baseW, h / baseH);
  // At 1000x700 without tallPixels, whole is 3, giving 960x600 at (20, 50).
  if (whole >= 1) {
    pw = baseW * whole;
    ph = baseH * whole;
  } else if (w * baseH <= h * baseW) {
    // Width is the tighter limit here: 160x200 gives 160x100.
    pw = w;
    ph = w * baseH / baseW;
  } else {
    ph = h;
    pw = h * baseW / baseH;
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void outputToDriver(int px, int py, const SDL_Rect& picture, int16_t& x, int16_t& y) {
  // A rectangle of no width maps to column 0 instead of dividing by zero.
  const int column = picture.w > 0 ? (px - picture.x) * DisplayWidth / picture.w : 0;
  const int row = picture.h > 0 ? (py - picture.y) * DisplayHeight / picture.h : 0;
  // Clamping before doubling keeps x even and at most 638.
  x = static_cast<int16_t>(2 * std::clamp(column, 0, DisplayWidth - 1));
  y = static_cast<int16_t>(std::clamp(row, 0, DisplayHeight - 1));
}
