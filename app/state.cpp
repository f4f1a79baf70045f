// The start values of the interface state.
#include "app/state.h"

#include <cstring>

#include "files/dialog.h"
#include "gfx/pointer.h"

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
