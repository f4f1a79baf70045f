// Parameter files the host hands the program: a name on the command line, a file dropped on
// the window. They load as the file dialog's load does, without the dialog. And the same for
// settings a host carries in its own form (a page's address), exactly.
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

// A view's settings as the program holds them, every real exact (a parameter file keeps
// four decimals of each).
struct HostSettings {
  double centreX = 0.0, centreY = 0.0;  // the point at the plot's centre
  double juliaX = 0.0, juliaY = 0.0;    // the Julia constant
  int iterationLimit = 15;
  int magnification = 1;
  int multiplier = 1;
  bool julia = false;
};

// Plots started since start-up (a resumed plot is the one it resumes), and the settings the
// last one started from.
uint32_t plotsStarted();
HostSettings lastPlotSettings();
// As the two loads above, from settings: the whole numbers brought into the panel's ranges
// as a file's are, a real that is not finite taken as 0; nothing is plotted.
void loadSettingsAtStart(const HostSettings& settings);
void loadSettingsNow(const HostSettings& settings);
