// The screen surface, the shared drawing position and the palette.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int ScreenWidth = DisplayWidth;
constexpr int ScreenHeight = DisplayHeight;
constexpr unsigned ScreenBytes = DisplayBytes;
constexpr unsigned PaletteBytes = RegisterBytes;

using Palette = uint8_t[PaletteBytes];

// Sets the Pen from a 1-based column and row: (y - 1) * 320 + (x - 1), wrapping modulo 65536.
void setPen(int16_t x, int16_t y);
// Writes colour into all 64,000 bytes of Screen; the Pen is not touched.
void clearScreen(uint8_t colour);
// Sends all 256 entries of the palette to the display at once.
void loadPalette(const uint8_t* palette);

// Keeps the Pen while a drawing moves it, and puts it back where the guard's scope ends.
// A run that ends by unwinding (the replay's end) leaves the Pen as its end found it.
struct PenKept {
  PenKept();
  PenKept(const PenKept&) = delete;
  PenKept& operator=(const PenKept&) = delete;
  ~PenKept();
  const uint16_t saved;
  const int unwinding;  // exceptions under way when the guard began
};

// Stops the program with a report of a pixel outside Screen (checked builds only).
[[noreturn]] void screenOffsetFault(unsigned long offset);

// Every pixel is reached through SCREEN_AT. Release builds write unchecked, as the drawing
// code is meant to; checked builds stop loudly on the first pixel outside Screen.
#if defined(KELP_CHECKED)
#define SCREEN_AT(offset) screenAt(offset)
#else
#define SCREEN_AT(offset) (Screen[offset])
#endif

// --- Globals ---------------------------------------------------------------------------
// The display's memory: 200 rows of 320 colour indices, row 0 at the top. The platform
// owns it, so that a backend can show it without knowing anything of the drawing.
inline constexpr uint8_t (&Screen)[ScreenBytes] = DisplayMemory;
// The shared drawing position; outside any drawing, the pointer's top-left pixel.
extern uint16_t Pen;
// The built-in palette, 6-bit components.
extern const Palette DefaultPalette;

#if defined(KELP_CHECKED)
inline uint8_t& screenAt(long offset) {
  if (offset < 0 || offset >= static_cast<long>(ScreenBytes))
    screenOffsetFault(static_cast<unsigned long>(offset));
  return Screen[offset];
}
#endif
