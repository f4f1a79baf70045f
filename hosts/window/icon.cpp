// The window's icon, made from the picture the program gives.
#include "hosts/window/icon.h"

#include "hosts/window/window.h"
#include "platform/platform.h"

using namespace kelp::window;

// Icon holds the picture so that it can be given before a window exists. setProgramIcon stores it
// and applies it at once only if a window is open; a later setWindowIcon call builds a square
// surface from what was stored.
ProgramIcon kelp::window::Icon;

SDL_Surface* makeIconSurface(const uint8_t* image, int w, int h, int scale, int side,
                             const uint8_t* palette6bit) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // A 23x20 picture at 4x in a side of 96 gets left 2 and top 8.
  const int left = (side - w * scale) / 2, top = (side - h * scale) / 2;
  for (int y = 0; y < side; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < side; ++x) {
      const int column = x - left, line = y - top;
      uint32_t pixel = 0;  // transparent
      // The bounds are tested before dividing: -1 / 4 is 0, so the margin would otherwise repeat
      // the picture's edge.
      if (column >= 0 && column < w * scale && line >= 0 && line < h * scale) {
        const uint8_t index = image[(line / scale) * w + column / scale];
        const uint8_t* entry = palette6bit + 3 * index;
        if (index != 255) pixel = registerColour(entry[0], entry[1], entry[2]);
      }
      row[x] = pixel;
    }
  }
  return surface;
}

void setWindowIcon(SDL_Window* window) {
  if (!Icon.image) return;
  SDL_Surface* icon = makeIconSurface(Icon.image, Icon.width, Icon.height, IconScale, IconSide, Icon.palette);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void setProgramIcon(const uint8_t* image, int width, int height, const uint8_t* palette) {
  // Only the pointers are kept, so both arrays must stay valid for later setWindowIcon calls.
  Icon = {image, width, height, palette};
  if (Window.window) setWindowIcon(Window.window);
}
