// The file dialog: name field, FUNCTION and FILE TYPE choices, OK and CANCEL.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/rect.h"

// Opens the dialog at its start position, keeping the screen under it.
void openFileDialog();
// Draws the whole dialog at its rectangle.
void drawFileDialog();
// Redraws what a choice changes.
void refreshFileOptions();
// After a drag: the screen at the old place back, the new place kept, the dialog drawn.
void redrawMovedFileDialog(int16_t oldLeft, int16_t oldTop, int16_t oldRight, int16_t oldBottom);
// Puts the screen under the dialog back and closes it.
void closeFileDialog();
// A left click while the dialog is open and no box is shown.
void onFileDialogClick();
// Called every pass: carries out or drops a requested save or load once no box is open.
void runFileAction();

// --- Hot spots -------------------------------------------------------------------------
// Where each control of the dialog takes a click, measured from the dialog's edges; a
// button or radio button is drawn with its top-left pixel at its spot's (x1, y1), and the
// name field's white box is filled over its spot's numbers (0-based columns).
struct DialogLayout {
  Rect titleBar;  // where a drag starts: below the top edge and left of the close box
  Rect closeBox;
  Rect ok, cancel;
  Rect nameField;
  Rect saveChoice, loadChoice;          // FUNCTION
  Rect parameterChoice, pictureChoice;  // FILE TYPE
};
// The spots of the dialog where it is now.
DialogLayout dialogSpots();

// --- Globals ---------------------------------------------------------------------------
namespace kelp::files {
struct FileDialog {
  uint16_t left = 60, top = 50, right = 220, bottom = 135;
  uint8_t* dialogSaveUnder = nullptr;
  bool saveSelected = true;
  bool paramTypeSelected = true;
  std::string fileExtension = ".SET";
  std::string nameField = "        ";
};
extern FileDialog Dialog;
}  // namespace kelp::files
