// The window's title bar: "Kelp Orbit", and for a few seconds a note after it (a saved
// file's full path, a file that would not load, the first start's hint). Notes live only
// here, never on the 320x200 screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printable.h"

constexpr char WindowTitle[] = "Kelp Orbit";
constexpr uint64_t TitleMessageNanos = 3'000'000'000ull;  // how long a note stays
constexpr uint64_t TitleHintNanos = 8'000'000'000ull;     // how long the first start's hint stays

// The title becomes "Kelp Orbit - note" for that long, replacing any note shown; kept for
// the window to come when none is open yet. The program's own words are ASCII: X11 titles
// set while the C library is in its "C" locale lose anything else. The note is shown as
// printableText gives it, so that a name that is not UTF-8 (which SDL refuses as a title)
// still shows.
void showTitleNote(const std::string& note, uint64_t durationNs = TitleMessageNanos);
// Gives the window its usual title back once the note has been shown long enough.
void restoreTitleWhenDue(uint64_t nowNs);
// The title the window has now, or would open with.
std::string currentTitle();

// --- Globals ---------------------------------------------------------------------------
namespace kelp::window {
struct TitleMessage {
  bool shown = false;    // the title carries a note
  uint64_t untilNs = 0;  // nowNanos() at which the usual title comes back
  std::string note;      // the note, kept while it lasts
};
extern TitleMessage TitleNote;
}  // namespace kelp::window
