// The interface state and its start values.
#include "app/state.h"

#include <cstring>

#include "files/dialog.h"
#include "gfx/pointer.h"

MouseState Mouse;
ModalState Modal;

void initInterfaceState() {
  Mouse = MouseState{};
  Modal = ModalState{};
  Pointer = PointerState{};
  std::memcpy(Pointer.pointerImage, arrowShape, sizeof Pointer.pointerImage);
  Dialog.saveSelected = true;
  Dialog.paramTypeSelected = true;
  Dialog.fileExtension = ".SET";
  Dialog.nameField = "        ";
}
