#include "files/dialog.h"
FileDialog Dialog;
void openFileDialog() {}
void drawFileDialog() {}
void refreshFileOptions() {}
void redrawMovedFileDialog(int16_t, int16_t, int16_t, int16_t) {}
void closeFileDialog() {}
void onFileDialogClick() {}
void runFileAction() {}
