// Mouse polling: the button word's change becomes edges, the edges go to whoever owns the mouse.
#include "app/mouse.h"

#include "app/clicks.h"
#include "app/state.h"
#include "files/dialog.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "ui/messagebox.h"

using namespace kelp::gfx;
using namespace kelp::ui;

void pollMouse() {
  const uint16_t previous = Mouse.buttons;
  Mouse.prevPointerX = Mouse.pointerX;
  Mouse.prevPointerY = Mouse.pointerY;

  int16_t x = 0, y = 0;
  uint16_t word = 0;
  readMouse(x, y, word);
  Mouse.pointerX = static_cast<int16_t>(x / 2);
  Mouse.pointerY = y;
  Mouse.buttons = word;

  // Only the exact words count: a word with the middle button's bit matches none of them.
  Mouse.leftPressed = previous != 1 && word == 1;
  Mouse.leftUp = word != 1;
  if (word == 1) Mouse.leftHeld = true;
  if (previous == 1 && word == 0) Mouse.leftClick = true;
  if (previous == 2 && word == 0) Mouse.rightClick = true;
  if (previous == 3 && word == 0) Mouse.bothClick = true;
  if (Mouse.leftClick) Mouse.leftHeld = false;
  // The release that ends a drag makes a click of its own, in the next poll.
  if (Mouse.dragging) Mouse.leftClick = false;

  // A box over the dialog owns the mouse: moving the dialog under it would put back its old
  // place over the box.
  if (pointerIn(dialogSpots().titleBar) && Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None &&
      Mouse.leftHeld && Mouse.leftPressed)
    Mouse.dragging = true;

  // One test after the other, each seeing what the handlers before it did, so a click
  // that opens the dialog or a box reaches its new owner in the same poll.
  if (Mouse.leftClick && !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None) onLeftClick();
  if (Mouse.rightClick && !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None) onRightClick();
  if (Mouse.bothClick && !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None) resumePlot();
  if (Mouse.leftClick && Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None) onFileDialogClick();
  if (Mouse.leftClick && Modal.messageBoxKind != BoxKind::None) onMessageBoxClick();
  if (Mouse.leftHeld && !Modal.fileDialogOpen) onLeftHeld();

  if (Mouse.pointerX > Mouse.pointerMaxX) Mouse.pointerX = Mouse.pointerMaxX;
  if (Mouse.pointerY > Mouse.pointerMaxY) Mouse.pointerY = Mouse.pointerMaxY;
  if (Mouse.pointerX < Mouse.pointerMinX) Mouse.pointerX = Mouse.pointerMinX;
  if (Mouse.pointerY < Mouse.pointerMinY) Mouse.pointerY = Mouse.pointerMinY;
  Mouse.pointerMoved = Mouse.pointerX != Mouse.prevPointerX || Mouse.pointerY != Mouse.prevPointerY;

  if (Mouse.pointerMoved || Mouse.leftClick) {
    if (Pointer.pointerVisible) hidePointer();
    setPen(Mouse.pointerX, Mouse.pointerY);
    if (Pointer.pointerVisible) drawPointer();
  }
}
