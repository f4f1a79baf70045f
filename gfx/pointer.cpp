// The program's own mouse pointer, drawn at the Pen over whatever is on the screen.
#include "gfx/pointer.h"

#include <cstring>
#include <exception>

#include "gfx/screen.h"

using namespace kelp::gfx;

PointerState kelp::gfx::Pointer;

namespace {
constexpr uint8_t Clear = 255;  // shows the screen through
constexpr int PointerWidth = 8;
constexpr int PointerHeight = 13;

// The screen offset of pixel (r, c) of the block, in the Pen's own 16-bit arithmetic.
uint16_t blockOffset(uint16_t pen, int r, int c) { return static_cast<uint16_t>(pen + 320 * r + c); }
}  // namespace

// Outline 42, body the greys 16 to 26; the tip is row 0, column 0.
const uint8_t arrowShape[104] = {
    42,  42,  255, 255, 255, 255, 255, 255,  //
    42,  16,  42,  255, 255, 255, 255, 255,  //
    42,  16,  16,  42,  255, 255, 255, 255,  //
    42,  16,  16,  17,  42,  255, 255, 255,  //
    42,  16,  17,  17,  18,  42,  255, 255,  //
    42,  17,  17,  18,  19,  20,  42,  255,  //
    42,  17,  18,  19,  20,  21,  22,  42,   //
    42,  18,  19,  20,  21,  42,  42,  42,   //
    42,  19,  42,  21,  22,  42,  255, 255,  //
    42,  42,  255, 42,  23,  42,  255, 255,  //
    255, 255, 255, 42,  24,  25,  42,  255,  //
    255, 255, 255, 255, 42,  26,  42,  255,  //
    255, 255, 255, 255, 42,  42,  255, 255,  //
};

void drawPointer() {
  const uint16_t p = Pen;
  // All of the block is kept before any of it is drawn over.
  for (int r = 0; r < PointerHeight; ++r)
    for (int c = 0; c < PointerWidth; ++c)
      Pointer.pointerSaveUnder[PointerWidth * r + c] = SCREEN_AT(blockOffset(p, r, c));
  for (int r = 0; r < PointerHeight; ++r) {
    for (int c = 0; c < PointerWidth; ++c) {
      const uint8_t pixel = Pointer.pointerImage[PointerWidth * r + c];
      if (pixel != Clear) SCREEN_AT(blockOffset(p, r, c)) = pixel;
    }
  }
}

void hidePointer() {
  const uint16_t p = Pen;
  for (int r = 0; r < PointerHeight; ++r)
    for (int c = 0; c < PointerWidth; ++c)
      SCREEN_AT(blockOffset(p, r, c)) = Pointer.pointerSaveUnder[PointerWidth * r + c];
}

PointerHidden::PointerHidden() : unwinding(std::uncaught_exceptions()) { hidePointer(); }

PointerHidden::~PointerHidden() {
  if (std::uncaught_exceptions() == unwinding) drawPointer();
}

void selectPointerShape() {
  if (Pointer.wantedShape == PointerShape::Arrow)
    std::memcpy(Pointer.pointerImage, arrowShape, sizeof Pointer.pointerImage);
  if (Pointer.wantedShape == PointerShape::Blank)
    std::memset(Pointer.pointerImage, Clear, sizeof Pointer.pointerImage);
  Pointer.currentShape = Pointer.wantedShape;
}
