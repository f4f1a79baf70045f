// The file dialog: name field, FUNCTION and FILE TYPE choices, OK and CANCEL.
#pragma once

#include <cstdint>
#include <string>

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

// --- Globals ---------------------------------------------------------------------------
struct FileDialog {
  uint16_t left = 60, top = 50, right = 220, bottom = 135;
  uint8_t* dialogSaveUnder = nullptr;
  bool saveSelected = true;
  bool paramTypeSelected = true;
  std::string fileExtension = ".SET";
  std::string nameField = "        ";
};
extern FileDialog Dialog;
