// F12 screenshots of the 320x200 screen, and the window title that reports them for a moment.
#pragma once

#include <cstdint>
#include <string>

constexpr int MaxScreenshots = 9999;                      // KELP0001.PNG to KELP9999.PNG
constexpr uint64_t TitleMessageNanos = 3'000'000'000ull;  // how long the title reports a screenshot

// Writes the 320x200 indices as a paletted PNG (the registers' 6-bit colours widened to
// 8 bits as the window shows them, the indices kept) under the first free name from
// KELP0001.PNG in the working directory. The name is created exclusively, so an existing
// file is never replaced, not even by a race. Returns the name, or false and the reason.
bool saveScreenshot(const uint8_t* indices, const uint8_t* palette6bit, std::string& nameOrReason);
// F12: saves DisplayMemory through the registers and says in the window title what became of it.
void takeScreenshot(const uint8_t* registers);
// Gives the window its usual title back once the message has been shown long enough.
void restoreTitleWhenDue(uint64_t now);

// --- Globals ---------------------------------------------------------------------------
struct TitleMessage {
  bool shown = false;  // the title reports a screenshot
  uint64_t until = 0;  // nowNanos() at which the usual title comes back
  std::string usual;   // the title to come back to
};
extern TitleMessage TitleNote;
