// The web backend: the machine's display, mouse, keyboard and clock in a browser page.
//
// The program runs in a Web Worker and never returns to the worker's event loop, so it needs
// no Asyncify (which would make the plot's loop about three times slower). The page's own
// thread is the display and the input: the worker copies the display memory and the colour registers
// into memory it shares with the page, which puts them on its canvas at each animation
// frame; the page writes mouse and key events into a shared ring, which the worker drains.
// Waiting (a poll's frame pacing, a waiting readKey, the clock) is Atomics.wait on a word the
// page bumps at each animation frame and at each event. The worker side of all this is
// site/worker.js; the layout of the shared memory is site/shared.js.
//
// Pacing: readMouse shows the display memory and then waits for the page's next animation frame, so the
// main loop makes one pass per frame. Long work never calls readMouse; it calls keyWaiting,
// whose fast path is a decrement and a load, and whose slow path (about every half
// millisecond) drains the page's events every few milliseconds and shows the display memory when the
// page has drawn a frame since it was last shown.
#pragma once

#include <cstdint>

#include "app/hostfiles.h"

// Takes every event the page has put in the shared ring.
void drainPageEvents();
// Shows the display memory through the colour registers when either changed since it was last shown.
void showIfChanged();
// The settings of the view the page's address names, when it names one the page found valid.
bool startSettingsFromPage(HostSettings& settings);
// Tells the page the settings of a plot that started since it was last told (for its address).
void tellPageOfNewPlot();

// --- Globals ---------------------------------------------------------------------------
namespace kelp::web {
struct PageDisplay {
  bool graphics = false;       // between setGraphicsMode and setTextMode
  bool registersNew = true;    // the registers changed since the picture was last shown
  int shownAtFrame = -1;       // the page's frame count when the picture was last shown
  int polledAtFrame = -1;      // the page's frame count at the last poll
  uint64_t nextPumpDueNs = 0;  // keyWaitingSlow drains events once nowNanos() passes this
  uint64_t frames = 0;         // pictures handed to the page
  uint32_t plotsTold = 0;      // plotsStarted() when the page was last told of a plot
  bool typing = false;         // a readKey waits for keys, and the page was told so
};
extern PageDisplay Page;
}  // namespace kelp::web
