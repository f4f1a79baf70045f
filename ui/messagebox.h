// The modal message boxes: a yes/no question and a notice with one OK button.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/state.h"

// Opens and draws a question or a notice; returns at once. BoxKind::None draws nothing.
void openMessageBox(BoxKind kind, std::string_view title, std::string_view text);
// Puts the screen under the box back and ends the box.
void closeMessageBox();
// A left click while a box is open: its buttons close it (a question records the answer).
void onMessageBoxClick();
// Opens the exit question and sets exitRequested.
void confirmExit();

// --- Globals ---------------------------------------------------------------------------
// The screen under the open box; a heap block exactly while a box is open.
extern uint8_t* messageBoxSaveUnder;
