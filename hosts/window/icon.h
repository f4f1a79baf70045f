// The window's icon: the picture the program gives through setProgramIcon (its start icon).
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int IconScale = 4;  // a 23x20 picture at 4x: 92x80
constexpr int IconSide = 96;  // desktops expect square icons; the picture is centred in one

// A new side x side ARGB8888 surface (the caller frees it): the w x h colour indices of
// image, each scale x scale pixels, centred, coloured through the 6-bit palette as the
// window shows colours; transparent around the picture and where the image holds 255.
// nullptr when SDL cannot make the surface.
SDL_Surface* makeIconSurface(const uint8_t* image, int w, int h, int scale, int side,
                             const uint8_t* palette6bit);
// Gives the window the program's icon; before the program gave one, it keeps none.
void setWindowIcon(SDL_Window* window);

// --- Globals ---------------------------------------------------------------------------
namespace kelp::window {
struct ProgramIcon {
  const uint8_t* image = nullptr;  // colour indices, row by row; nullptr until given
  int width = 0, height = 0;
  const uint8_t* palette = nullptr;  // 6-bit components
};
extern ProgramIcon Icon;
}  // namespace kelp::window
