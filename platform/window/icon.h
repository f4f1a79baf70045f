// The window's icon: the program's own start icon, a small Mandelbrot set.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int IconScale = 4;  // the 23x20 start icon at 4x: 92x80
constexpr int IconSide = 96;  // desktops expect square icons; the picture is centred in one

// A new side x side ARGB8888 surface (the caller frees it): the w x h colour indices of
// image, each scale x scale pixels, centred, coloured through the 6-bit palette as the
// window shows colours; transparent around the picture and where the image holds 255.
// nullptr when SDL cannot make the surface.
SDL_Surface* makeIconSurface(const uint8_t* image, int w, int h, int scale, int side,
                             const uint8_t* palette6bit);
// Gives the window the start icon through the default palette; without one, it keeps none.
void setWindowIcon(SDL_Window* window);
