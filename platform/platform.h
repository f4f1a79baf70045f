// The services of the machine: display, mouse, keyboard, clock, text output, files and heap.
//
// The core calls these directly. Three backends implement the machine-specific part and
// are chosen at link time: the SDL2 window (hosts/window), the web page (hosts/web) and
// the scripted replay (hosts/replay). Files, heap and the display memory (platform/*.cpp)
// are the same for every backend and belong to the core. A backend knows the program only
// through this header and what app/ offers a host (app/main.h, app/hostfiles.h,
// app/poster.h): what it shows is DisplayMemory through the colour registers it was last
// given.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int DisplayWidth = 320;
constexpr int DisplayHeight = 200;
constexpr unsigned DisplayBytes = 64000;  // one colour index a pixel, row 0 first
constexpr unsigned RegisterBytes = 768;   // red, green, blue of the 256 registers, 6 bits each

// --- Display ---------------------------------------------------------------------------
// From now on DisplayMemory is shown; the colour registers hold the display's own defaults.
void setGraphicsMode();
// Leaves the picture for 80 by 25 text with an empty screen.
void setTextMode();
// All 256 colour registers take the 768 6-bit components (red, green, blue of entries 0..255).
void setColourRegisters(const uint8_t* palette);
// The program's picture for the host's list of windows: the width x height colour indices
// of image through the 6-bit palette, both kept by the caller for the whole run. A backend
// without such a place ignores it; one with a window gives it to every window it opens.
void setProgramIcon(const uint8_t* image, int width, int height, const uint8_t* palette);

// --- Mouse -----------------------------------------------------------------------------
// True when a mouse driver is there.
bool mouseDriverPresent();
// Resets the driver; its own cursor stays hidden. The status is not reported.
void resetMouse();
// The driver's position (x 0..639, y 0..199) and button word (bit 0 left, bit 1 right).
// DisplayMemory is shown as it is now before the answer comes.
void readMouse(int16_t& x, int16_t& y, uint16_t& buttons);

// --- Keyboard --------------------------------------------------------------------------
// True while a key code can be read; never waits. Called once per iteration update,
// so it costs a few nanoseconds.
bool keyWaiting();
// One 8-bit key code, waiting for one if none is there. A key without a character gives
// 0 and, at the next read, its scan code.
uint8_t readKey();

// --- Clock -----------------------------------------------------------------------------
// The hundredths field of the time of day, 0..99.
int readHundredths();

// --- Text output and program end -------------------------------------------------------
// Empties the text screen.
void clearTextScreen();
// Writes the text and a line end to the text screen.
void writeTextLine(const char* text);
// Ends the program at once with that exit code.
[[noreturn]] void exitProgram(int code);
// Ends the program at once with one line naming the error number and what failed;
// the exit code is the error number.
[[noreturn]] void stopWithRunTimeError(int number, const char* what);

// Run-time error numbers.
enum RunTimeError : int {
  ErrorFileNotFound = 2,
  ErrorFileAccess = 5,
  ErrorDiskRead = 100,
  ErrorDiskWrite = 101,
  ErrorFileCreate = 102,
  ErrorFileClose = 103,
  ErrorFileSize = 104,
  ErrorHeapOverflow = 203,
};

// --- Files (names are plain names in the working directory) ---------------------------
// Only regular files are read or replaced; nothing here waits for a FIFO or a device.
// What a name stands for: a file exists when its name does.
struct FileStatus {
  bool named = false;     // something has the name (a link that leads nowhere too)
  bool readable = false;  // it is a regular file that the user may read
  bool writable = false;  // it is a regular file that the user may write, and so replace
};
// Looks at the name without opening anything; never creates and never stops the program.
FileStatus fileStatusOf(const char* name);
// The size of the regular file in bytes; stops with a run-time error when it cannot be had.
long fileSizeOf(const char* name);
// Reads up to capacity bytes of the regular file into buffer and returns how many it read;
// stops with a run-time error on failure.
size_t readWholeFile(const char* name, uint8_t* buffer, size_t capacity);
// Creates the file, or replaces a regular one the user may write, with exactly these bytes,
// all or nothing and leaving nothing behind even when the program is killed half way; a
// replaced file keeps its permissions. Anything else by the name, or any failure, stops the
// program with a run-time error, and the old file stays as it was.
void writeWholeFile(const char* name, const uint8_t* data, size_t length);

// --- Heap ------------------------------------------------------------------------------
constexpr size_t HeapBlockBytes = 40000;
// A block of HeapBlockBytes bytes; stops with a run-time error when none can be had.
uint8_t* takeHeapBlock();
// Gives a block from takeHeapBlock back.
void giveHeapBlock(uint8_t* block);

// --- Globals ---------------------------------------------------------------------------
// The display's memory: a write is seen at once, a read returns what is shown.
extern uint8_t DisplayMemory[DisplayBytes];
// Told the name in the working directory of every file writeWholeFile has completed;
// nullptr for no one. The window sets it, to say in its title where a save went.
extern void (*FileWritten)(const char* name);
