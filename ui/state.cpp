// The shared interface state.
#include "ui/state.h"

namespace kelp::ui {
MouseState Mouse;
ModalState Modal;
}  // namespace kelp::ui
