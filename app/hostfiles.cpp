// Parameter files from the host, decoded and shown as the file dialog's load does.
#include "app/hostfiles.h"

#include "app/state.h"
#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "gfx/pointer.h"
#include "ui/panel.h"

using namespace kelp::fractal;
using namespace kelp::ui;

bool mainScreenWaits() {
  return !Modal.fileDialogOpen && Modal.messageBoxKind == BoxKind::None && !Mouse.dragging;
}

bool paramFileLoads(size_t size) { return paramFileSizeLoads(size); }

// No poll has drawn the pointer yet, so there is nothing to take off the screen.
void loadParamFileAtStart(const uint8_t* bytes, size_t size) {
  decodeParams(bytes, size, Params);
  drawControlPanel();
}

void loadParamFileNow(const uint8_t* bytes, size_t size) {
  const PointerHidden hidden;
  loadParamFileAtStart(bytes, size);
}
