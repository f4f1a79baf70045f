// Passing errors of the X display, apart from the rest of the window backend, whose records
// share names with Xlib's types.
#pragma once

// From now on an event sent to an X window that has gone no longer ends the program
// (nothing without X11). Called before SDL opens the display: SDL keeps the handler it finds
// and puts it back before it closes its connections, which is when such an error arrives.
void toleratePassingXErrors();
