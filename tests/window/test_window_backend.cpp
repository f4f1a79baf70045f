// The window backend on SDL's dummy display: colours, the picture's place, the mouse and
// keyboard as the program sees them, and what is shown when.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "tests/support/window_input.h"

using namespace kelp::driver;
using namespace kelp::window;

namespace {

// The dummy display is 1024x768, so the window opens at 3x: 960x600, no bars.
class WindowBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    openWindowAfresh();
    Window.tallPixels = false;
    handleResize();
    loadPalette(DefaultPalette);
    clearScreen(0);
  }

  static void handleResize() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    handleEvent(e);
  }

  static void focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pushEvent(e);
  }

  static std::vector<int> readAllKeys() {
    std::vector<int> codes;
    while (KeysBuffered != 0) codes.push_back(readKey());
    return codes;
  }

  // The window's pixel at output (x, y), as last shown.
  static uint32_t shownPixel(int x, int y) {
    uint32_t pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(Window.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0)
        << SDL_GetError();
    return pixel;
  }
};

TEST_F(WindowBackend, TypedTextAndKeysReadInTheOrderPressed) {
  text("aB");
  keyDown(SDLK_UP);
  keyDown(SDLK_RETURN);
  text("\xc3\xa9~");  // a non-ASCII letter is dropped, the tilde kept
  keyDown(SDLK_a);    // its character came as text already
  drainEvents();
  EXPECT_EQ(readAllKeys(), (std::vector<int>{'a', 'B', 0, 72, 13, '~'}));
  EXPECT_FALSE(keyWaiting());
}

TEST_F(WindowBackend, TheBufferHoldsFifteenKeysAndDropsTheRest) {
  text("ABCDEFGHIJKLMN");  // 14
  keyDown(SDLK_F1);        // the 15th, read as two codes
  text("XYZ");
  drainEvents();
  EXPECT_EQ(Keyboard.count, 15);
  EXPECT_EQ(readAllKeys(),
            (std::vector<int>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 0, 59}));
  text("Q");
  drainEvents();
  EXPECT_EQ(readKey(), 'Q');
}

TEST_F(WindowBackend, TheSecondHalfOfAKeyIsWaitingUntilRead) {
  keyDown(SDLK_DELETE);
  drainEvents();
  ASSERT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), 0);
  EXPECT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), 83);
  EXPECT_FALSE(keyWaiting());
}

TEST_F(WindowBackend, WindowShortcutsNeverReachTheProgram) {
  auto fullscreen = [] { return (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  keyDown(SDLK_F11);  // the 4:3 shape
  keyDown(SDLK_RETURN, KMOD_LALT);
  drainEvents();
  EXPECT_EQ(KeysBuffered, 0);
  EXPECT_TRUE(Window.tallPixels);
  EXPECT_TRUE(fullscreen());
  keyDown(SDLK_F11);
  keyDown(SDLK_KP_ENTER, KMOD_RALT);
  drainEvents();
  EXPECT_FALSE(Window.tallPixels);
  EXPECT_FALSE(fullscreen());
  EXPECT_EQ(KeysBuffered, 0);
}

TEST_F(WindowBackend, KeyboardTestSeesAKeyDuringLongWork) {
  // Long work calls nothing but keyWaiting: after a while its slow path runs only now and
  // then, and still a key must come through within milliseconds.
  const uint64_t warm = nowNanos() + 50'000'000ull;
  while (nowNanos() < warm) ASSERT_FALSE(keyWaiting());
  EXPECT_GT(Keyboard.reload, 1) << "the slow path should run only now and then";
  text("x");
  const uint64_t pressed = nowNanos(), giveUp = pressed + 2'000'000'000ull;
  long calls = 0;
  while (!keyWaiting() && nowNanos() < giveUp) ++calls;
  ASSERT_TRUE(keyWaiting()) << "after " << calls << " calls";
  EXPECT_LT(nowNanos() - pressed, 100'000'000ull) << "the key took over 100 ms";
  EXPECT_EQ(readKey(), 'x');
}

TEST_F(WindowBackend, MousePositionMapsOntoTheDriversRange) {
  EXPECT_EQ(poll().x, 320);  // the reset's centre until the mouse is seen
  struct Case {
    int px, py;
    int16_t x, y;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{480, 300, 320, 100}, Case{959, 599, 638, 199}, Case{2, 2, 0, 0},
                       Case{3, 3, 2, 1}, Case{-20, 700, 0, 199}}) {
    motion(c.px, c.py);
    const DriverMouse m = poll();
    EXPECT_EQ(m.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(m.y, c.y) << c.px << "," << c.py;
  }
}

TEST_F(WindowBackend, MouseFollowsTheWindowsNewSize) {
  SDL_SetWindowSize(Window.window, 1280, 1000);
  drainEvents();
  handleResize();
  EXPECT_EQ(Window.picture.y, 100);
  motion(0, 100);
  DriverMouse m = poll();
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  motion(1279, 50);  // in the bar above the picture
  m = poll();
  EXPECT_EQ(m.x, 638);
  EXPECT_EQ(m.y, 0);
  // The 4:3 shape: 1280x960 below a bar of 20; row 150 starts three quarters of the way down.
  Window.tallPixels = true;
  handleResize();
  EXPECT_EQ(Window.picture.y, 20);
  motion(640, 20 + 720);
  m = poll();
  EXPECT_EQ(m.x, 320);
  EXPECT_EQ(m.y, 150);
}

TEST_F(WindowBackend, EveryButtonChangeIsAnsweredByAPollOfItsOwn) {
  // A click quicker than a frame: both changes come before the next poll.
  button(true, SDL_BUTTON_LEFT, 30, 60);
  button(false, SDL_BUTTON_LEFT, 33, 60);
  motion(300, 300);
  const DriverMouse pressed = poll(), released = poll(), after = poll();
  EXPECT_EQ(pressed.buttons, 1);
  EXPECT_EQ(pressed.x, 20);
  EXPECT_EQ(pressed.y, 20);
  EXPECT_EQ(released.buttons, 0);
  EXPECT_EQ(released.x, 22);
  EXPECT_EQ(after.x, 200);
  EXPECT_EQ(after.buttons, 0);
  // Both buttons released together, the middle one on bit 2.
  button(true, SDL_BUTTON_LEFT, 300, 300);
  button(true, SDL_BUTTON_RIGHT, 300, 300);
  button(true, SDL_BUTTON_MIDDLE, 300, 300);
  std::vector<int> words;
  for (int i = 0; i < 4; ++i) words.push_back(poll().buttons);
  EXPECT_EQ(words, (std::vector<int>{1, 3, 7, 7}));
}

TEST_F(WindowBackend, FocusLossReleasesTheButtons) {
  button(true, SDL_BUTTON_RIGHT, 100, 100);
  EXPECT_EQ(poll().buttons, 2);
  focusLost();
  EXPECT_EQ(poll().buttons, 0);
}

TEST_F(WindowBackend, AClickDuringLongWorkIsNotSeenButAHeldButtonIs) {
  button(true, SDL_BUTTON_LEFT, 100, 100);
  button(false, SDL_BUTTON_LEFT, 100, 100);
  button(true, SDL_BUTTON_RIGHT, 100, 100);
  drainEvents();  // as the keyboard test does while a plot runs
  EXPECT_EQ(poll().buttons, 2);
  EXPECT_EQ(poll().buttons, 2);
}

TEST_F(WindowBackend, ShowsScreenThroughTheRegistersAtEveryWholeMultiple) {
  SCREEN_AT(0) = 153;
  SCREEN_AT(100 * 320 + 200) = 5;
  SCREEN_AT(63999) = 255;
  poll();
  const uint32_t blue = registerColour(0, 1, 51), hue = registerColour(0, 48, 60);
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) {
      EXPECT_EQ(shownPixel(dx, dy), blue);
      EXPECT_EQ(shownPixel(600 + dx, 300 + dy), hue);
      EXPECT_EQ(shownPixel(957 + dx, 597 + dy), 0xFFFFFFFFu);
    }
  EXPECT_EQ(shownPixel(3, 0), 0xFF000000u);
  // New registers colour the pixels already drawn.
  Palette grey;
  for (unsigned i = 0; i < PaletteBytes; ++i) grey[i] = 32;
  loadPalette(grey);
  poll();
  EXPECT_EQ(shownPixel(601, 301), registerColour(32, 32, 32));
}

TEST_F(WindowBackend, BlackBarsAroundThePicture) {
  SDL_SetWindowSize(Window.window, 1000, 700);
  drainEvents();
  handleResize();
  clearScreen(16);
  poll();
  EXPECT_EQ(shownPixel(19, 49), 0xFF000000u);
  EXPECT_EQ(shownPixel(20, 50), 0xFFFFFFFFu);
  EXPECT_EQ(shownPixel(979, 649), 0xFFFFFFFFu);
  EXPECT_EQ(shownPixel(980, 650), 0xFF000000u);
}

TEST_F(WindowBackend, PresentsOnlyWhatChanged) {
  poll();
  const uint64_t before = Window.presents;
  poll();
  poll();
  EXPECT_EQ(Window.presents, before);
  SCREEN_AT(1234) = 77;
  poll();
  EXPECT_EQ(Window.presents, before + 1);
  Palette p;
  std::memcpy(p, DefaultPalette, PaletteBytes);
  loadPalette(p);  // the same colours again: nothing to show
  poll();
  EXPECT_EQ(Window.presents, before + 1);
  p[3] = 1;
  loadPalette(p);
  poll();
  EXPECT_EQ(Window.presents, before + 2);
}

TEST_F(WindowBackend, LongWorkShowsThePictureAsItGrows) {
  poll();
  const uint64_t before = Window.presents;
  const uint64_t end = nowNanos() + 200'000'000ull;
  unsigned offset = 0;
  while (nowNanos() < end) {
    SCREEN_AT(offset) = static_cast<uint8_t>(SCREEN_AT(offset) + 1);
    offset = (offset + 1) % ScreenBytes;
    keyWaiting();
  }
  // 60 a second would be 12; leave room for a slow machine.
  EXPECT_GE(Window.presents - before, 6u);
}

TEST(ReadHundredths, AdvancesInStepsOfThePcTimerTick) {
  std::vector<int> steps;
  int last = readHundredths();
  const uint64_t end = nowNanos() + 400'000'000ull;
  while (nowNanos() < end) {
    const int now = readHundredths();
    ASSERT_GE(now, 0);
    ASSERT_LT(now, 100);
    if (now != last) steps.push_back((now - last + 100) % 100);
    last = now;
  }
  ASSERT_GE(steps.size(), 5u);  // about 18.2 steps a second
  // A tick is 100 / 18.2065 = 5.49 hundredths, read as 5 or 6. A loop the machine's other
  // work keeps off the processor past a tick sees two or more at once: whole ticks still.
  size_t single = 0;
  for (int s : steps) {
    const double ticks = std::round(s / 5.4925);
    EXPECT_TRUE(ticks >= 1 && std::fabs(s - ticks * 5.4925) < 1.0) << s;
    single += s == 5 || s == 6;
  }
  EXPECT_GE(single * 2, steps.size());
}

// The close button as the program sees it: a poll that never answers.
void closeDuringAPoll() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setGraphicsMode();
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  int16_t x = 0, y = 0;
  uint16_t b = 0;
  readMouse(x, y, b);
  std::fprintf(stderr, "still running\n");
  std::exit(3);
}

TEST(WindowBackendDeath, ClosingTheWindowEndsTheProgramWithCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(closeDuringAPoll(), ::testing::ExitedWithCode(0), "^$");
}

TEST(WindowBackendDeath, RunTimeErrorIsOneLineAndItsNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(stopWithRunTimeError(ErrorDiskWrite, "PICTURE.PCX"), ::testing::ExitedWithCode(101),
              "^Runtime error 101: PICTURE.PCX\n$");
}

}  // namespace
