// F12 screenshots of the 320x200 screen.
#pragma once

#include <cstdint>
#include <string>

constexpr int MaxScreenshots = 9999;  // KELP0001.PNG to KELP9999.PNG

// Writes the 320x200 indices as a paletted PNG (the registers' 6-bit colours widened to
// 8 bits as the window shows them, the indices kept) under the first free name from
// KELP0001.PNG in the working directory. The picture takes its name only when complete, and
// only a free one, so an existing file is never replaced, not even by a race, and a save
// killed half way leaves no file. The picture carries the last plot's view in a text chunk.
// Returns the name, or false and the reason.
bool saveScreenshot(const uint8_t* indices, const uint8_t* palette6bit, std::string& nameOrReason);
// Shift+F12: saves the last plot's view at the poster size under the same kind of name,
// and says so in the title as F12 does.
void takePlotPoster();
// F12: saves DisplayMemory through the registers and says in the window title what became of it
// (the file's full path, or why there is none).
void takeScreenshot(const uint8_t* registers);
