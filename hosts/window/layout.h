// The picture in the window: how large the window opens, where the 320x200 picture goes in
// its output, how the pointer maps onto it and the colours of its pixels. Pure: nothing
// here touches SDL's state.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int TallHeight = 240;  // the 4:3 shape's height in proportion to 320

// The largest whole multiple of 320x200 (320x240 with tallPixels) in w x h, at least 1.
int fittingScale(int w, int h, bool tallPixels);
// The destination of the 320x200 picture in an output of w x h pixels: the largest whole
// multiple that fits (a proportional fit below 1x), centred, black bars around it. With
// tallPixels the picture has the 4:3 shape of the old monitors (as if 320x240).
SDL_Rect pictureRect(int w, int h, bool tallPixels);
// The driver position for the output pixel (px, py): mapped through the picture's
// rectangle onto 320x200, clamped, x doubled (0..638) as the original driver reports it.
void outputToDriver(int px, int py, const SDL_Rect& picture, int16_t& x, int16_t& y);
// The 32-bit colour of a colour register: 6-bit components widened to 8 bits.
uint32_t registerColour(uint8_t red, uint8_t green, uint8_t blue);
