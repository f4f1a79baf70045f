// The key table: which host keys reach the program, and as what.
#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/window/keys.h"

namespace {

TEST(KeyWord, KeysWithoutACharacterGiveTheirPcScanCode) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    uint16_t word;
  };
  const Case cases[] = {
      {SDLK_UP, 0, 72 << 8},
      {SDLK_DOWN, 0, 80 << 8},
      {SDLK_LEFT, 0, 75 << 8},
      {SDLK_RIGHT, 0, 77 << 8},
      {SDLK_HOME, 0, 71 << 8},
      {SDLK_END, 0, 79 << 8},
      {SDLK_PAGEUP, 0, 73 << 8},
      {SDLK_PAGEDOWN, 0, 81 << 8},
      {SDLK_INSERT, 0, 82 << 8},
      {SDLK_DELETE, 0, 83 << 8},
      {SDLK_F1, 0, 59 << 8},
      {SDLK_F5, 0, 63 << 8},
      {SDLK_F10, 0, 68 << 8},
      {SDLK_RETURN, 0, 28 << 8 | 13},
      {SDLK_KP_ENTER, 0, 28 << 8 | 13},
      {SDLK_BACKSPACE, 0, 14 << 8 | 8},
      {SDLK_ESCAPE, 0, 1 << 8 | 27},
      {SDLK_TAB, 0, 15 << 8 | 9},
      {SDLK_TAB, KMOD_LSHIFT, 15 << 8},
      // The keypad is the cursor block without Num Lock; with it the digits come as text.
      {SDLK_KP_8, 0, 72 << 8},
      {SDLK_KP_3, 0, 81 << 8},
      {SDLK_KP_PERIOD, 0, 83 << 8},
      {SDLK_KP_8, KMOD_NUM, 0},
      // Printable keys arrive as text; the window's own keys never reach the program.
      {SDLK_a, 0, 0},
      {SDLK_SPACE, 0, 0},
      {SDLK_F11, 0, 0},
      {SDLK_F12, 0, 0},
      {SDLK_LSHIFT, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyWord(c.key, c.mod), c.word) << SDL_GetKeyName(c.key) << " " << c.mod;
}

}  // namespace
