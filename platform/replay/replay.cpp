// Placeholder services until the scripted replay lands.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

// Implements the platform calls without a display or input devices: the display calls do nothing
// and keyWaiting answers false. readMouse and readKey end the process with code 0, so asking for
// input stops the program instead of blocking it.
void setGraphicsMode() {}
void setTextMode() {}
void setColourRegisters(const uint8_t*) {}
bool mouseDriverPresent() { return true; }
void resetMouse() {}
void readMouse(int16_t& x, int16_t& y, uint16_t& b) {
  x = 320;
  y = 100;
  b = 0;
  std::exit(0);
}
bool keyWaiting() { return false; }
uint8_t readKey() { std::exit(0); }
int readHundredths() { return 0; }
void clearTextScreen() {}
void writeTextLine(const char* t) { std::puts(t); }
void exitProgram(int code) { std::exit(code); }
void stopWithRunTimeError(int n, const char* what) {
  std::fprintf(stderr, "Runtime error %d: %s\n", n, what);
  std::exit(n);
}
