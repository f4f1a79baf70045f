#include "app/mouse.h"
#include "app/state.h"
#include "platform/platform.h"
void pollMouse() {
  int16_t x, y;
  uint16_t b;
  readMouse(x, y, b);
  Mouse.buttons = b;
}
