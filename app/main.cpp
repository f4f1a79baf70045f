// Start-up, the main loop and shutdown.
#include "app/main.h"

#include "app/clicks.h"
#include "app/drag.h"
#include "app/mouse.h"
#include "app/state.h"
#include "files/dialog.h"
#include "fractal/params.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "ui/images.h"
#include "ui/messagebox.h"
#include "ui/panel.h"

using namespace kelp::gfx;
using namespace kelp::ui;

namespace {
constexpr uint8_t EscapeKey = 27;
}

void stopNoMouse() {
  clearTextScreen();
  writeTextLine("This program needs a mouse to run properly, sorry.");
  exitProgram(0);
}

void mainLoopPass() {
  if (Modal.plotRequested) {
    plotScan();
    Modal.plotRequested = false;
  }
  if (Pointer.wantedShape != Pointer.currentShape) selectPointerShape();
  pollMouse();
  // The poll has already routed these clicks. They are cleared before dragFileDialog, because the
  // leftClick it sets when the dialog is dropped has to last until the next poll.
  Mouse.leftClick = false;
  Mouse.rightClick = false;
  Mouse.bothClick = false;
  if (Mouse.dragging) dragFileDialog();
  runFileAction();
  if (keyWaiting()) {
    // The key is read even when it is not acted on, and Escape asks to exit only when no dialog or
    // box is open.
    const uint8_t key = readKey();
    if (key == EscapeKey && !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None) confirmExit();
  }
  // An answer counts here only while exitRequested is set, so a Yes alone does not quit. No clears
  // both, ready for the next question.
  if (Modal.exitRequested && Modal.messageBoxAnswer == BoxAnswer::Yes) Modal.quitNow = true;
  if (Modal.exitRequested && Modal.messageBoxAnswer == BoxAnswer::No) {
    Modal.messageBoxAnswer = BoxAnswer::None;
    Modal.exitRequested = false;
  }
}

void startKelpOrbit() {
  if (!mouseDriverPresent()) stopNoMouse();
  resetMouse();
  resetParams();
  computeView();
  initInterfaceState();
  setProgramIcon(StartIconMandelbrot, 23, 20, DefaultPalette);
  setGraphicsMode();
  // The mode switch leaves the registers at the display's own colours.
  loadPalette(DefaultPalette);
  drawControlPanel();
  // Drawing the panel may have moved Pen, and pollMouse sets it again only after a move or a left
  // click.
  setPen(Mouse.pointerX, Mouse.pointerY);
}

void runKelpOrbit() {
  startKelpOrbit();
  runMainLoop();
}

void runMainLoop() {
  do {
    // quitNow is tested after a pass, so the pass that sets it still runs to its end.
    mainLoopPass();
  } while (!Modal.quitNow);
  setTextMode();
  exitProgram(0);
}
