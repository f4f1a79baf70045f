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
#include "ui/colours.h"
#include "ui/images.h"
#include "ui/messagebox.h"
#include "ui/panel.h"
#include "ui/state.h"
#include "ui/widgets.h"

using namespace kelp::files;
using namespace kelp::ui;

FileDialog kelp::files::Dialog;

namespace {

constexpr uint8_t LightEdge = 22;
constexpr uint8_t DarkEdge = 36;
constexpr uint8_t FileTypeDarkEdge = 37;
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

// The two radio pairs and the texts of the choices either of them may make unavailable. A
// text drawn again in its new colour covers every pixel of the old one.
void drawChoices(int16_t L, int16_t T, const DialogLayout& spots) {
  setPen(at(L, 10), at(T, 50));
  drawText("LOAD FILE", Dialog.paramTypeSelected ? TextColour : GreyedColour);
  drawRadioPair(spots.saveChoice.x1, spots.saveChoice.y1, Dialog.saveSelected ? 1 : 0);
  setPen(at(L, 79), at(T, 50));
  drawText("PCX GRAPHICS", Dialog.saveSelected ? TextColour : GreyedColour);
  drawRadioPair(spots.parameterChoice.x1, spots.parameterChoice.y1, Dialog.paramTypeSelected ? 1 : 0);
}

void closeDialogAndDropAction() {
  const PointerHidden hidden;
  closeFileDialog();
  Modal.fileActionRequested = false;
}

void redrawChoices() {
  const PointerHidden hidden;
  refreshFileOptions();
}

// OK requests the action for any name; over an existing file, a save first asks. A blank
// name requests nothing, so nothing is asked: an answer left over would be taken later by
// a question it was never given to.
void pressOk() {
  if (Dialog.nameField == BlankName) return;
  if (Dialog.saveSelected && fileExists(makeFileName(Dialog.nameField, Dialog.fileExtension)))
    openMessageBox(BoxKind::Question, "FILE ERROR", "FILE ALREADY EXISTS - REPLACE?");
  Modal.fileActionRequested = true;
}

}  // namespace

DialogLayout dialogSpots() {
  const int L = Dialog.left, T = Dialog.top, R = Dialog.right, B = Dialog.bottom;
  // clang-format off
  return {
      //                                 x1      y1      x2      y2
      .titleBar =                       {L + 1,  T + 1,  R - 10, T + 10},
      .closeBox = closeBoxOf(R, T),
      .ok =                             {R - 80, B - 15, R - 50, B - 5},
      .cancel =                         {R - 40, B - 15, R - 10, B - 5},
      .nameField =                      {L + 50, T + 14, L + 92, T + 20},
      .saveChoice = upperRadioOf(L + 60, T + 37),
      .loadChoice = lowerRadioOf(L + 60, T + 37),
      .parameterChoice = upperRadioOf(R - 15, T + 37),
      .pictureChoice = lowerRadioOf(R - 15, T + 37),
  };
  // clang-format on
}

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
  const PenKept pen;
  const auto [L, T, R, B] = edges();
  const DialogLayout spots = dialogSpots();
  drawWindow(L, T, R, B, "FILE");
  drawSpriteAt(spots.ok, 31, 11, OkButtonSprite);
  drawSpriteAt(spots.cancel, 31, 11, CancelButtonSprite);
  setPen(at(L, 5), at(T, 15));
  drawText("FILENAME", TextColour);
  setPen(at(L, 95), at(T, 15));
  drawText(Dialog.fileExtension, TextColour);

  // The sunken name box, its edges one pixel around the field.
  const Rect& field = spots.nameField;
  hline(at(field.x1, -1), at(field.x2, 1), at(field.y2, 1), LightEdge);
  vline(at(field.y1, -1), at(field.y2, 1), at(field.x1, -1), DarkEdge);
  vline(at(field.y1, -1), at(field.y2, 1), at(field.x2, 1), LightEdge);
  hline(at(field.x1, -1), at(field.x2, 1), at(field.y1, -1), DarkEdge);
  fillRect(field.x1, field.y1, field.x2, field.y2, NameFieldColour);
  setPen(at(field.x1, 2), at(field.y1, 1));
  drawText(Dialog.nameField, TextColour);

  // FUNCTION: the frame's top edge is opened behind the group's title.
  frameRect(at(L, 6), at(T, 30), at(L, 70), at(T, 62), DarkEdge);
  hline(at(L, 9), at(L, 50), at(T, 30), WindowBodyColour);
  vline(at(T, 30), at(T, 62), at(L, 70), LightEdge);
  hline(at(L, 7), at(L, 70), at(T, 62), LightEdge);
  setPen(at(L, 10), at(T, 28));
  drawText("FUNCTION", TextColour);
  setPen(at(L, 10), at(T, 38));
  drawText("SAVE FILE", TextColour);

  // FILE TYPE.
  frameRect(at(L, 75), at(T, 30), at(R, -5), at(T, 62), FileTypeDarkEdge);
  hline(at(L, 78), at(L, 124), at(T, 30), WindowBodyColour);
  vline(at(T, 30), at(T, 62), at(R, -5), LightEdge);
  hline(at(L, 76), at(R, -5), at(T, 62), LightEdge);
  setPen(at(L, 79), at(T, 28));
  drawText("FILE TYPE", TextColour);
  setPen(at(L, 79), at(T, 38));
  drawText("KORBIT FILE", TextColour);
  drawChoices(L, T, spots);
}

void refreshFileOptions() {
  const PenKept pen;
  const Edges e = edges();
  drawChoices(e.L, e.T, dialogSpots());
  fillRect(at(e.L, 95), at(e.T, 15), at(e.L, 115), at(e.T, 20), WindowBodyColour);
  setPen(at(e.L, 95), at(e.T, 15));
  drawText(Dialog.fileExtension, TextColour);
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
  // Each spot sees the choices as the spots before it left them.
  const DialogLayout spots = dialogSpots();
  if (pointerIn(spots.closeBox)) closeDialogAndDropAction();
  if (pointerIn(spots.ok)) pressOk();
  if (pointerIn(spots.cancel)) closeDialogAndDropAction();
  if (pointerIn(spots.saveChoice) && !Dialog.saveSelected) {
    Dialog.saveSelected = true;
    redrawChoices();
  }
  if (pointerIn(spots.loadChoice) && Dialog.saveSelected && Dialog.paramTypeSelected) {
    Dialog.saveSelected = false;
    redrawChoices();
  }
  if (pointerIn(spots.parameterChoice) && !Dialog.paramTypeSelected) {
    Dialog.paramTypeSelected = true;
    Dialog.fileExtension = ".SET";
    redrawChoices();
  }
  if (pointerIn(spots.pictureChoice) && Dialog.paramTypeSelected && Dialog.saveSelected) {
    Dialog.paramTypeSelected = false;
    Dialog.fileExtension = ".PCX";
    redrawChoices();
  }
  if (pointerIn(spots.nameField)) {
    const PointerHidden hidden;
    editFilename();
  }
}

void runFileAction() {
  if (!Modal.fileActionRequested || Modal.messageBoxKind != BoxKind::None) return;
  if (Modal.messageBoxAnswer == BoxAnswer::No) {
    // The user would not replace the file: nothing is written and the dialog stays.
    Modal.fileActionRequested = false;
    Modal.messageBoxAnswer = BoxAnswer::None;
    return;
  }
  // Only a regular file is read or replaced, and only one the user may read or write;
  // anything else by the name is reported as a missing file is, and nothing changes.
  const std::string fileName = makeFileName(Dialog.nameField, Dialog.fileExtension);
  const FileStatus file = fileStatusOf(fileName.c_str());
  const bool refused = file.named && !(Dialog.saveSelected ? file.writable : file.readable);
  {
    const PointerHidden hidden;
    Modal.messageBoxAnswer = BoxAnswer::None;
    closeFileDialog();
    if (!refused && Dialog.saveSelected)
      saveFile(Dialog.nameField, Dialog.paramTypeSelected);
    else if (!refused && loadParamFile(Dialog.nameField))
      drawControlPanel();
  }
  Modal.fileActionRequested = false;
  if (refused)
    openMessageBox(BoxKind::Notice, "FILE ERROR",
                   Dialog.saveSelected ? "FILE CANNOT BE REPLACED" : "FILE CANNOT BE READ");
  // A save that returns has made its file, so this reports only a load that found none.
  else if (!fileExists(fileName))
    openMessageBox(BoxKind::Notice, "FILE ERROR", "FILE NOT FOUND");
}
