// The SDL2 window backend: the machine's display, mouse, keyboard and clock in a desktop window.
//
// The services of platform/platform.h are implemented here; this header adds what the
// window's own main, its tests and its benchmark need: opening the display, the host's
// events, and the backend's state. Where the picture goes and how keys map are layout.h's
// and keys.h's.
//
// Pacing: readMouse shows DisplayMemory and then waits for the next frame, so the main loop makes
// one pass per frame and sleeps in between. Long work (a plot, colour cycling) never calls
// readMouse; it calls keyWaiting millions of times, whose fast path is a decrement and a
// load, and whose slow path (about every half millisecond) pumps the host's events and
// shows DisplayMemory when a frame is due. readKey sleeps while no key is there, and readHundredths
// sleeps until the next tick of the PC timer when the reading would not have changed (so
// colour cycling steps at the tick's 18.2 Hz and leaves the processor idle in between).
//
// The mouse driver's bookkeeping (the release hold among it), the keyboard buffer and the
// PC timer are hosts/common/driver.h's, which the web page shares.
//
// Endings: the close button, SIGINT, SIGTERM and SIGHUP end the program with exit code 0,
// as its own ways out do, after a recording is finished. A run-time error is reported on
// standard error and, where a desktop shows the window, in a box of the desktop, which the
// program waits for before it ends.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "hosts/common/driver.h"
#include "hosts/window/keys.h"
#include "hosts/window/layout.h"

// Opens the host's display (not yet a window). Without one, writes one line naming the
// cause to standard error and ends the program with exit code 1.
void openDisplay();
// Closes the window and the display; safe to call more than once.
void closeDisplay();

// One host event: input, window changes, the close button. Button changes are timed by the
// event's timestamp (SDL's milliseconds).
void handleEvent(const SDL_Event& event);
// Handles every pending host event.
void drainEvents();
// Shows DisplayMemory through the colour registers when either changed since the last time
// it was shown, or the window lost its picture.
void presentIfChanged();
// Puts a word in the keyboard buffer; dropped when the buffer holds KeyRingSize keys.
void pushKeyWord(uint16_t word);
// --- Globals ---------------------------------------------------------------------------
namespace kelp::window {
struct WindowState {
  bool displayOpen = false;
  SDL_Window* window = nullptr;  // while in graphics mode
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool software = false;    // the accelerated renderer failed, or was not wanted
  bool tallPixels = false;  // the 4:3 shape instead of square pixels
  int startScale = 0;       // whole multiple to open at (at most what fits); 0 picks one that fits
  bool startFullscreen = false;
  int outputW = 0, outputH = 0;  // the renderer's output in pixels
  int windowW = 0, windowH = 0;  // the window in points (mouse events come in points)
  SDL_Rect picture{0, 0, 0, 0};  // where DisplayMemory goes in the output
  bool redrawWanted = true;      // the window lost its picture (shown, exposed, resized)
  bool paletteChanged = true;
  bool cursorShown = true;
  uint64_t framePeriodNs = 0;     // nanoseconds between frames, from the display's refresh
  uint64_t nextPresentDueNs = 0;  // keyWaitingSlow shows DisplayMemory once the clock passes this
  uint64_t nextPollDueNs = 0;     // readMouse sleeps until this
  uint64_t nextPumpDueNs = 0;     // keyWaitingSlow pumps events once the clock passes this
  uint64_t presents = 0;          // frames shown
  int pointX = 0, pointY = 0;     // the host pointer, window points
  bool captured = false;          // the mouse is captured while a button is held
};
extern WindowState Window;
}  // namespace kelp::window
