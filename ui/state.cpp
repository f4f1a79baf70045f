// The shared interface state.
#include "ui/state.h"

MouseState Mouse;
ModalState Modal;
