// The shared interface state.
#include "ui/state.h"

kelp::ui::MouseState kelp::ui::Mouse;
kelp::ui::ModalState kelp::ui::Modal;
