// Dragging the file dialog by its title bar: a one-pixel outline follows the mouse.
#pragma once

#include <cstdint>

// One step of the drag, called by the main loop in every pass while dragging. The outline,
// and so the dropped dialog, is kept within columns 1..319 and rows 1..199.
void dragFileDialog();
// Copies the border of columns x1..x2, rows y1..y2 (1-based) into outlineSaveUnder.
void saveOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Writes the border back from outlineSaveUnder.
void restoreOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// --- Globals ---------------------------------------------------------------------------
namespace kelp::app {
struct DragState {
  int16_t outlineLeft = 0, outlineRight = 0, outlineTop = 0, outlineBottom = 0;
  uint8_t outlineSaveUnder[560] = {};
  int16_t previousDialogRect[4] = {};  // left, top, right, bottom before the step
  int16_t dragStepX = 0, dragStepY = 0;
};
extern DragState Drag;
}  // namespace kelp::app
