// The shared interface state: the mouse as the last poll read it, and who owns it.
//
// The main loop fills it (app/), and every owner of the mouse reads it: the message boxes
// here, the file dialog (files/), the main screen's handlers (app/).
#pragma once

#include <cstdint>

#include "gfx/rect.h"

// Which message box is open, and what the last question was answered; the byte values
// are those of the boxes' state as documented.
enum class BoxKind : uint8_t { Question = 0, Notice = 1, None = 2 };
enum class BoxAnswer : uint8_t { Yes = 0, No = 1, None = 2 };

// --- Globals ---------------------------------------------------------------------------
namespace kelp::ui {
struct MouseState {
  int16_t pointerX = 160, pointerY = 100;  // 1-based top-left pixel of the pointer image
  int16_t prevPointerX = 0, prevPointerY = 0;
  uint16_t buttons = 0;  // bit 0 left, bit 1 right
  bool leftPressed = false;
  bool leftUp = false;
  bool leftHeld = false;
  bool leftClick = false;
  bool rightClick = false;
  bool bothClick = false;
  bool pointerMoved = false;
  bool dragging = false;
  int16_t pointerMinX = 1, pointerMaxX = 313;
  int16_t pointerMinY = 1, pointerMaxY = 188;
};
extern MouseState Mouse;

struct ModalState {
  bool fileDialogOpen = false;
  BoxKind messageBoxKind = BoxKind::None;
  BoxAnswer messageBoxAnswer = BoxAnswer::None;
  bool exitRequested = false;
  bool plotRequested = false;
  bool fileActionRequested = false;
  bool quitNow = false;
};
extern ModalState Modal;

// Whether the pointer position the current poll read lies in the spot.
inline bool pointerIn(const Rect& spot) { return spot.contains(Mouse.pointerX, Mouse.pointerY); }
}  // namespace kelp::ui
