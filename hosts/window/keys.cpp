// The key table of the window.
#include "hosts/window/keys.h"

// Builds the word by shifting the scan code into the high byte and, for a few keys, putting a
// character code in the low byte. The keypad's digits and period depend on Num Lock, and a key
// with no case here and outside F1 to F10 gives 0.
uint16_t keyWord(SDL_Keycode key, uint16_t modifiers) {
  auto scan = [](int code) { return static_cast<uint16_t>(code << 8); };
  const bool numLock = (modifiers & KMOD_NUM) != 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13 | scan(28);
    case SDLK_BACKSPACE:
      return 8 | scan(14);
    case SDLK_ESCAPE:
      return 27 | scan(1);
    case SDLK_TAB:
      // With Shift the character byte stays 0, so the word is 15 << 8 = 3840, against 3849 for Tab
      // alone.
      return (modifiers & KMOD_SHIFT) ? scan(15) : 9 | scan(15);
    case SDLK_UP:
      return scan(72);
    case SDLK_DOWN:
      return scan(80);
    case SDLK_LEFT:
      return scan(75);
    case SDLK_RIGHT:
      return scan(77);
    case SDLK_HOME:
      return scan(71);
    case SDLK_END:
      return scan(79);
    case SDLK_PAGEUP:
      return scan(73);
    case SDLK_PAGEDOWN:
      return scan(81);
    case SDLK_INSERT:
      return scan(82);
    case SDLK_DELETE:
      return scan(83);
    // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
    case SDLK_KP_8:
      return numLock ? 0 : scan(72);
    case SDLK_KP_2:
      return numLock ? 0 : scan(80);
    case SDLK_KP_4:
      return numLock ? 0 : scan(75);
    case SDLK_KP_6:
      return numLock ? 0 : scan(77);
    case SDLK_KP_7:
      return numLock ? 0 : scan(71);
    case SDLK_KP_1:
      return numLock ? 0 : scan(79);
    case SDLK_KP_9:
      return numLock ? 0 : scan(73);
    case SDLK_KP_3:
      return numLock ? 0 : scan(81);
    case SDLK_KP_0:
      return numLock ? 0 : scan(82);
    case SDLK_KP_PERIOD:
      return numLock ? 0 : scan(83);
    default:
      break;
  }
  // Both numberings run consecutively from F1 to F10, so the offset carries over: F10 gives 59 + 9
  // = 68.
  if (key >= SDLK_F1 && key <= SDLK_F10) return scan(59 + (key - SDLK_F1));
  return 0;
}
