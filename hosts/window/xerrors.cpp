// A stray X error must not end the program: SDL's wake-up of a wait may reach a window that
// is just being replaced or closed.
#include "hosts/window/xerrors.h"

#ifdef KELP_WITH_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
XErrorHandler PreviousXErrorHandler = nullptr;

// SDL wakes a wait for events by sending an event to the window over a second connection of
// its own, and SDL 2.26 can do so as the window goes away (closing it while the colours turn
// showed it, under load); the error comes back only when that connection closes at the very
// end. An event sent to a window that is gone loses nothing. Every other error goes to the
// handler that was there before (Xlib's own prints it and ends the program).
int ignoreEventsToVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return PreviousXErrorHandler ? PreviousXErrorHandler(display, error) : 0;
}
}  // namespace

void toleratePassingXErrors() {
  if (!PreviousXErrorHandler) PreviousXErrorHandler = XSetErrorHandler(ignoreEventsToVanishedWindows);
}
#else
void toleratePassingXErrors() {}
#endif
