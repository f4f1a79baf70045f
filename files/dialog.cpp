// The file dialog: drawn at its rectangle, its hot spots measured from it, and the save or
// load it requests carried out by the main loop once no question is open.
#include "files/dialog.h"

#include "files/namefield.h"
#include "files/paramfile.h"
#include "files/pcx.h"
#include "gfx/draw.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "ui/images.h"
#include "ui/messagebox.h"
#include "ui/panel.h"
#include "ui/state.h"
#include "ui/widgets.h"

FileDialog Dialog;

namespace {

constexpr uint8_t TextColour = 153;
constexpr uint8_t GreyedColour = 33;
constexpr uint8_t FaceColour = 30;
constexpr uint8_t LightEdge = 22;
constexpr uint8_t DarkEdge = 36;
constexpr uint8_t FileTypeDarkEdge = 37;
constexpr uint8_t NameBoxColour = 255;
const std::string_view BlankName = "        ";

// The dialog's edges as the signed numbers the drawing operations take.
struct Edges {
  int16_t L, T, R, B;
};
Edges edges() {
  return {static_cast<int16_t>(Dialog.left), static_cast<int16_t>(Dialog.top),
          static_cast<int16_t>(Dialog.right), static_cast<int16_t>(Dialog.bottom)};
}

int16_t at(int16_t base, int offset) { return static_cast<int16_t>(base + offset); }

bool within(int16_t x, int16_t y, int x1, int x2, int y1, int y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void closeDialogAndDropAction() {
  hidePointer();
  closeFileDialog();
  Modal.fileActionRequested = false;
  drawPointer();
}

void redrawChoices() {
  hidePointer();
  refreshFileOptions();
  drawPointer();
}

// OK requests the action for any name; over an existing file, a save first asks. A blank
// name requests nothing, so nothing is asked: an answer left over would be taken later by
// a question it was never given to.
void pressOk() {
  if (Dialog.nameField == BlankName) return;
  if (Dialog.saveSelected && fileExists(makeFileName(Dialog.nameField, Dialog.fileExtension)))
    openMessageBox(0, "FILE ERROR", "FILE ALREADY EXISTS - REPLACE?");
  Modal.fileActionRequested = true;
}

}  // namespace

void openFileDialog() {
  Dialog.left = 60;
  Dialog.top = 50;
  Dialog.right = 220;
  Dialog.bottom = 135;
  Dialog.dialogSaveUnder = takeHeapBlock();
  const Edges e = edges();
  saveArea(e.L, e.T, e.R, e.B, Dialog.dialogSaveUnder);
  drawFileDialog();
}

void drawFileDialog() {
  const uint16_t saved = Pen;
  const auto [L, T, R, B] = edges();
  drawWindow(L, T, R, B, "FILE");
  drawSprite(at(R, -80), at(B, -15), 31, 11, OkButtonSprite);
  drawSprite(at(R, -40), at(B, -15), 31, 11, CancelButtonSprite);
  setPen(at(L, 5), at(T, 15));
  drawText("FILENAME", TextColour);
  setPen(at(L, 95), at(T, 15));
  drawText(Dialog.fileExtension, TextColour);

  // The sunken name box.
  hline(at(L, 49), at(L, 93), at(T, 21), LightEdge);
  vline(at(T, 13), at(T, 21), at(L, 49), DarkEdge);
  vline(at(T, 13), at(T, 21), at(L, 93), LightEdge);
  hline(at(L, 49), at(L, 93), at(T, 13), DarkEdge);
  fillRect(at(L, 50), at(T, 14), at(L, 92), at(T, 20), NameBoxColour);
  setPen(at(L, 52), at(T, 15));
  drawText(Dialog.nameField, TextColour);

  // FUNCTION: the frame's top edge is opened behind the group's title.
  frameRect(at(L, 6), at(T, 30), at(L, 70), at(T, 62), DarkEdge);
  hline(at(L, 9), at(L, 50), at(T, 30), FaceColour);
  vline(at(T, 30), at(T, 62), at(L, 70), LightEdge);
  hline(at(L, 7), at(L, 70), at(T, 62), LightEdge);
  setPen(at(L, 10), at(T, 28));
  drawText("FUNCTION", TextColour);
  setPen(at(L, 10), at(T, 38));
  drawText("SAVE FILE", TextColour);
  setPen(at(L, 10), at(T, 50));
  drawText("LOAD FILE", Dialog.paramTypeSelected ? TextColour : GreyedColour);
  drawRadioPair(at(L, 60), at(T, 37), Dialog.saveSelected ? 1 : 0);

  // FILE TYPE.
  frameRect(at(L, 75), at(T, 30), at(R, -5), at(T, 62), FileTypeDarkEdge);
  hline(at(L, 78), at(L, 124), at(T, 30), FaceColour);
  vline(at(T, 30), at(T, 62), at(R, -5), LightEdge);
  hline(at(L, 76), at(R, -5), at(T, 62), LightEdge);
  setPen(at(L, 79), at(T, 28));
  drawText("FILE TYPE", TextColour);
  setPen(at(L, 79), at(T, 38));
  drawText("KORBIT FILE", TextColour);
  setPen(at(L, 79), at(T, 50));
  drawText("PCX GRAPHICS", Dialog.saveSelected ? TextColour : GreyedColour);
  drawRadioPair(at(R, -15), at(T, 37), Dialog.paramTypeSelected ? 1 : 0);
  Pen = saved;
}

void refreshFileOptions() {
  const uint16_t saved = Pen;
  const Edges e = edges();
  const int16_t L = e.L, T = e.T, R = e.R;
  // A text drawn again in its new colour covers every pixel of the old one.
  setPen(at(L, 10), at(T, 50));
  drawText("LOAD FILE", Dialog.paramTypeSelected ? TextColour : GreyedColour);
  drawRadioPair(at(L, 60), at(T, 37), Dialog.saveSelected ? 1 : 0);
  setPen(at(L, 79), at(T, 50));
  drawText("PCX GRAPHICS", Dialog.saveSelected ? TextColour : GreyedColour);
  drawRadioPair(at(R, -15), at(T, 37), Dialog.paramTypeSelected ? 1 : 0);
  fillRect(at(L, 95), at(T, 15), at(L, 115), at(T, 20), FaceColour);
  setPen(at(L, 95), at(T, 15));
  drawText(Dialog.fileExtension, TextColour);
  Pen = saved;
}

void redrawMovedFileDialog(int16_t oldLeft, int16_t oldTop, int16_t oldRight, int16_t oldBottom) {
  // The old place is put back before the new one is kept, so where they overlap the new
  // save holds the true background and not the old dialog.
  restoreArea(oldLeft, oldTop, oldRight, oldBottom, Dialog.dialogSaveUnder);
  const Edges e = edges();
  saveArea(e.L, e.T, e.R, e.B, Dialog.dialogSaveUnder);
  drawFileDialog();
}

void closeFileDialog() {
  const Edges e = edges();
  restoreArea(e.L, e.T, e.R, e.B, Dialog.dialogSaveUnder);
  giveHeapBlock(Dialog.dialogSaveUnder);
  Dialog.dialogSaveUnder = nullptr;
  Modal.fileDialogOpen = false;
}

void onFileDialogClick() {
  const int16_t x = Mouse.pointerX, y = Mouse.pointerY;
  const auto [L, T, R, B] = edges();
  // Each spot sees the choices as the spots before it left them.
  if (within(x, y, R - 9, R - 2, T + 2, T + 8)) closeDialogAndDropAction();
  if (within(x, y, R - 80, R - 50, B - 15, B - 5)) pressOk();
  if (within(x, y, R - 40, R - 10, B - 15, B - 5)) closeDialogAndDropAction();
  if (within(x, y, L + 60, L + 67, T + 37, T + 44) && !Dialog.saveSelected) {
    Dialog.saveSelected = true;
    redrawChoices();
  }
  if (within(x, y, L + 60, L + 67, T + 49, T + 56) && Dialog.saveSelected && Dialog.paramTypeSelected) {
    Dialog.saveSelected = false;
    redrawChoices();
  }
  if (within(x, y, R - 15, R - 8, T + 37, T + 44) && !Dialog.paramTypeSelected) {
    Dialog.paramTypeSelected = true;
    Dialog.fileExtension = ".SET";
    redrawChoices();
  }
  if (within(x, y, R - 15, R - 8, T + 49, T + 56) && Dialog.paramTypeSelected && Dialog.saveSelected) {
    Dialog.paramTypeSelected = false;
    Dialog.fileExtension = ".PCX";
    redrawChoices();
  }
  if (within(x, y, L + 50, L + 92, T + 14, T + 20)) {
    hidePointer();
    editFilename();
    drawPointer();
  }
}

void runFileAction() {
  if (!Modal.fileActionRequested || Modal.messageBoxKind != 2) return;
  if (Modal.messageBoxAnswer == 1) {
    // The user would not replace the file: nothing is written and the dialog stays.
    Modal.fileActionRequested = false;
    Modal.messageBoxAnswer = 2;
    return;
  }
  hidePointer();
  Modal.messageBoxAnswer = 2;
  closeFileDialog();
  if (Dialog.saveSelected)
    saveFile(Dialog.nameField, Dialog.paramTypeSelected);
  else if (loadParamFile(Dialog.nameField))
    drawControlPanel();
  drawPointer();
  Modal.fileActionRequested = false;
  // A save that returns has made its file, so this reports only a load that found none.
  if (!fileExists(makeFileName(Dialog.nameField, Dialog.fileExtension)))
    openMessageBox(1, "FILE ERROR", "FILE NOT FOUND");
}
