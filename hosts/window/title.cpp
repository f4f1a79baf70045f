// The window title and the notes it carries for a moment.
#include "hosts/window/title.h"

#include "hosts/window/window.h"

using namespace kelp::window;

// Holds one note at a time for the window title: showTitleNote sets its text and end time, and
// restoreTitleWhenDue, given the present time, brings the usual title back.
TitleMessage kelp::window::TitleNote;

std::string currentTitle() {
  return TitleNote.shown ? std::string(WindowTitle) + " - " + TitleNote.note : WindowTitle;
}

void showTitleNote(const std::string& note, uint64_t durationNs) {
  TitleNote.shown = true;
  TitleNote.note = printableText(note);
  TitleNote.untilNs = nowNanos() + durationNs;
  if (Window.window) SDL_SetWindowTitle(Window.window, currentTitle().c_str());
}

void restoreTitleWhenDue(uint64_t nowNs) {
  if (!TitleNote.shown || nowNs < TitleNote.untilNs) return;
  // The text stays in note; currentTitle leaves it out once shown is false.
  TitleNote.shown = false;
  if (Window.window) SDL_SetWindowTitle(Window.window, WindowTitle);
}
