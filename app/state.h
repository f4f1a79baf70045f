// The start values of the shared interface state (ui/state.h), the pointer, the dialog and
// its drag, and the progress of a plot.
#pragma once

#include "ui/state.h"

// Every member of the interface state takes its start value.
void initInterfaceState();
