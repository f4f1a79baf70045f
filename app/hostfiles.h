// Parameter files the host hands the program: a name on the command line, a file dropped on
// the window. They load as the file dialog's load does, without the dialog.
#pragma once

#include <cstddef>
#include <cstdint>

// True while the main screen waits for the user: no message box, no file dialog, no drag.
bool mainScreenWaits();
// Whether a parameter file of that many bytes loads (14, or 26 and more).
bool paramFileLoads(size_t size);
// Before the first pass: the file's bytes (a size paramFileLoads accepts) become the
// settings, the main screen is drawn again with them; nothing is plotted.
void loadParamFileAtStart(const uint8_t* bytes, size_t size);
// While the main screen waits: as the file dialog's load, with the pointer taken off the
// screen around it.
void loadParamFileNow(const uint8_t* bytes, size_t size);
