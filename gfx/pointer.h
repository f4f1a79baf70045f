// The program's own mouse pointer, drawn at the Pen.
#pragma once

#include <cstdint>

// Keeps the 8 by 13 block at the Pen in pointerSaveUnder, then draws pointerImage there.
void drawPointer();
// Writes pointerSaveUnder back to the 8 by 13 block at the Pen.
void hidePointer();
// Loads pointerImage for wantedShape; currentShape = wantedShape.
void selectPointerShape();

// The pointer's images, numbered as the pointer's state documents them.
enum class PointerShape : int16_t { Arrow = 1, Blank = 4 };

// Takes the pointer off the screen for the guard's scope: hidePointer now, drawPointer at
// its end, at the Pen as it is then. A run that ends by unwinding (the replay's end)
// leaves the screen as its end found it. Where the scope also moves the Pen, a PenKept
// declared after this guard puts the Pen back first.
struct PointerHidden {
  PointerHidden();
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
  ~PointerHidden();
  const int unwinding;  // exceptions under way when the guard began
};

// --- Globals ---------------------------------------------------------------------------
namespace kelp::gfx {
struct PointerState {
  uint8_t pointerImage[104] = {};      // 13 rows of 8; 255 transparent
  uint8_t pointerSaveUnder[104] = {};  // the screen under the pointer when it was drawn
  bool pointerVisible = true;          // whether pollMouse redraws it when it moves
  PointerShape wantedShape = PointerShape::Arrow;
  PointerShape currentShape = PointerShape::Arrow;
};
extern PointerState Pointer;
}  // namespace kelp::gfx
// The 8 by 13 arrow; its tip is image row 0, column 0.
extern const uint8_t arrowShape[104];
