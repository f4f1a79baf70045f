// The screen surface, the Pen and the palette registers.
#include "gfx/screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/platform.h"

// Keeps the shared drawing position as a 16-bit byte offset into Screen, which setPen computes and
// a PenKept guard saves and restores around drawing that moves it.
uint16_t Pen;

void setPen(int16_t x, int16_t y) {
  // Column 1, row 2 gives 320; column 0, row 1 wraps to 65535.
  Pen = static_cast<uint16_t>((static_cast<uint16_t>(y) - 1u) * 320u + (static_cast<uint16_t>(x) - 1u));
}

PenKept::PenKept() : saved(Pen), unwinding(std::uncaught_exceptions()) {}

PenKept::~PenKept() {
  if (std::uncaught_exceptions() == unwinding) Pen = saved;
}

void clearScreen(uint8_t colour) { std::memset(Screen, colour, ScreenBytes); }

void loadPalette(const uint8_t* palette) { setColourRegisters(palette); }

void screenOffsetFault(unsigned long offset) {
  std::fprintf(stderr, "pixel outside the screen: offset %lu (Pen %u)\n", offset, static_cast<unsigned>(Pen));
  std::fflush(stderr);
  std::abort();
}
