// Dragging the file dialog: while the left button is held on its title bar only a
// one-pixel outline follows the mouse; the dialog moves to it when the button is let go.
#include "app/drag.h"

#include <cstdio>
#include <cstdlib>

#include "app/state.h"
#include "files/dialog.h"
#include "gfx/draw.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"

using namespace kelp::app;
using namespace kelp::files;
using namespace kelp::gfx;
using namespace kelp::ui;

DragState kelp::app::Drag;

namespace {

constexpr uint8_t OutlineColour = 254;

// The border of the rectangle walked in the order the outline is kept: top edge, left
// edge, right edge, bottom edge, each pixel once; visit(offset, index) for each.
template <typename Visit>
void walkOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Visit visit) {
  const int across = x2 - x1 + 1, down = y2 - y1 - 1;
  if (2 * across + 2 * (down > 0 ? down : 0) > static_cast<int>(sizeof Drag.outlineSaveUnder)) {
    std::fprintf(stderr, "outline of %d by %d does not fit its buffer\n", across, down + 2);
    std::abort();
  }
  const PenKept pen;
  int index = 0;
  setPen(x1, y1);
  for (int n = 0; n < across; ++n) visit(static_cast<uint16_t>(Pen + n), index++);
  setPen(x1, static_cast<int16_t>(y1 + 1));
  for (int n = 0; n < down; ++n) visit(static_cast<uint16_t>(Pen + 320 * n), index++);
  setPen(x2, static_cast<int16_t>(y1 + 1));
  for (int n = 0; n < down; ++n) visit(static_cast<uint16_t>(Pen + 320 * n), index++);
  setPen(x1, y2);
  for (int n = 0; n < across; ++n) visit(static_cast<uint16_t>(Pen + n), index++);
}

void drawOutline() {
  saveOutline(Drag.outlineLeft, Drag.outlineTop, Drag.outlineRight, Drag.outlineBottom);
  frameRect(static_cast<int16_t>(Drag.outlineLeft - 1), Drag.outlineTop,
            static_cast<int16_t>(Drag.outlineRight - 1), Drag.outlineBottom, OutlineColour);
}

void shiftOutline(int dx, int dy) {
  Drag.outlineLeft = static_cast<int16_t>(Drag.outlineLeft + dx);
  Drag.outlineRight = static_cast<int16_t>(Drag.outlineRight + dx);
  Drag.outlineTop = static_cast<int16_t>(Drag.outlineTop + dy);
  Drag.outlineBottom = static_cast<int16_t>(Drag.outlineBottom + dy);
}

// The pointer limits are measured from where the pointer was after the poll that started
// the drag, the outline's movement from where it was before it; when the pointer moved in
// that poll the outline could reach past the screen's edge. It is pushed back just far
// enough, so it and the dialog dropped there always lie on the screen.
void keepOutlineOnScreen() {
  if (Drag.outlineLeft < 1) shiftOutline(1 - Drag.outlineLeft, 0);
  if (Drag.outlineRight > 319) shiftOutline(319 - Drag.outlineRight, 0);
  if (Drag.outlineTop < 1) shiftOutline(0, 1 - Drag.outlineTop);
  if (Drag.outlineBottom > 199) shiftOutline(0, 199 - Drag.outlineBottom);
}

void restoreNormalLimits() {
  Mouse.pointerMinX = 1;
  Mouse.pointerMaxX = 313;
  Mouse.pointerMinY = 1;
  Mouse.pointerMaxY = 188;
}

}  // namespace

void dragFileDialog() {
  const PenKept pen;
  const auto left = static_cast<int16_t>(Dialog.left), top = static_cast<int16_t>(Dialog.top);
  const auto right = static_cast<int16_t>(Dialog.right), bottom = static_cast<int16_t>(Dialog.bottom);
  Drag.previousDialogRect[0] = left;
  Drag.previousDialogRect[1] = top;
  Drag.previousDialogRect[2] = right;
  Drag.previousDialogRect[3] = bottom;
  Drag.dragStepX = static_cast<int16_t>(Mouse.prevPointerX - Mouse.pointerX);
  Drag.dragStepY = static_cast<int16_t>(Mouse.prevPointerY - Mouse.pointerY);

  if (Mouse.leftPressed) {
    Mouse.leftPressed = false;
    // From the pointer's place, as far as lets the dialog reach each edge of the screen.
    Mouse.pointerMaxX = static_cast<int16_t>(Mouse.pointerX + 319 - right);
    Mouse.pointerMaxY = static_cast<int16_t>(Mouse.pointerY + 199 - bottom);
    Mouse.pointerMinX = static_cast<int16_t>(Mouse.pointerX + 1 - left);
    Mouse.pointerMinY = static_cast<int16_t>(Mouse.pointerY + 1 - top);
    Pointer.wantedShape = PointerShape::Blank;
    Pointer.pointerVisible = false;
    Drag.outlineLeft = left;
    Drag.outlineTop = top;
    Drag.outlineRight = right;
    Drag.outlineBottom = bottom;
    hidePointer();
    drawOutline();
  }

  if (Mouse.pointerMoved && !Mouse.leftPressed) {
    restoreOutline(Drag.outlineLeft, Drag.outlineTop, Drag.outlineRight, Drag.outlineBottom);
    shiftOutline(-Drag.dragStepX, -Drag.dragStepY);
    keepOutlineOnScreen();
    drawOutline();
  }

  // Letting go of the left button, or adding another one, drops the dialog.
  if (Mouse.leftUp) {
    restoreOutline(Drag.outlineLeft, Drag.outlineTop, Drag.outlineRight, Drag.outlineBottom);
    Dialog.left = static_cast<uint16_t>(Drag.outlineLeft);
    Dialog.top = static_cast<uint16_t>(Drag.outlineTop);
    Dialog.right = static_cast<uint16_t>(Drag.outlineRight);
    Dialog.bottom = static_cast<uint16_t>(Drag.outlineBottom);
    restoreNormalLimits();
    Pointer.pointerVisible = true;
    redrawMovedFileDialog(Drag.previousDialogRect[0], Drag.previousDialogRect[1], Drag.previousDialogRect[2],
                          Drag.previousDialogRect[3]);
    Mouse.leftHeld = false;
    Mouse.dragging = false;
    Pointer.wantedShape = PointerShape::Arrow;
    // The next poll routes this click and draws the arrow again.
    Mouse.leftClick = true;
    // Still the blank image: this only keeps the pixels under the pointer's place.
    drawPointer();
  }
}

void saveOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  walkOutline(x1, y1, x2, y2,
              [](uint16_t offset, int index) { Drag.outlineSaveUnder[index] = SCREEN_AT(offset); });
}

void restoreOutline(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  walkOutline(x1, y1, x2, y2,
              [](uint16_t offset, int index) { SCREEN_AT(offset) = Drag.outlineSaveUnder[index]; });
}
