// The window title and the notes it carries for a moment.
#include "platform/window/title.h"

#include "platform/window/window.h"

// Puts a note beside the window's title for a while: showTitleNote stores it with its end time in
// TitleNote, and the plain title returns once restoreTitleWhenDue is called at or after that time.
TitleMessage TitleNote;

std::string currentTitle() {
  return TitleNote.shown ? std::string(WindowTitle) + " - " + TitleNote.note : WindowTitle;
}

void showTitleNote(const std::string& note, uint64_t nanos) {
  TitleNote.shown = true;
  TitleNote.note = note;
  TitleNote.until = nowNanos() + nanos;
  if (Window.window) SDL_SetWindowTitle(Window.window, currentTitle().c_str());
}

void restoreTitleWhenDue(uint64_t now) {
  if (!TitleNote.shown || now < TitleNote.until) return;
  TitleNote.shown = false;
  if (Window.window) SDL_SetWindowTitle(Window.window, WindowTitle);
}
