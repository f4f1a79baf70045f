// The start values of the shared interface state (ui/state.h), the pointer, the dialog and
// its drag, and the progress of a plot.
#pragma once

#include <cstdint>

#include "ui/state.h"

// Every member of the interface state takes its start value.
void initInterfaceState();

// --- Globals ---------------------------------------------------------------------------
namespace kelp::app {
// Plots started since start-up; a resumed plot goes on with the one it resumes.
extern uint32_t PlotsStarted;
}  // namespace kelp::app
