// The window's timing for a person: both buttons let go a little apart still go up together
// for the polls, and the clock waits for the PC timer's next tick instead of spinning.
#include <gtest/gtest.h>
#include <time.h>

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "tests/support/window_input.h"

using namespace kelp::driver;
using namespace kelp::window;

namespace {

// --- Both buttons released together ------------------------------------------------------

// One step of a case: a button change at a time in SDL milliseconds from the case's start,
// handled as if it came while the program polled (so each change gets an answer), or a poll
// and the button word it must answer.
struct Step {
  enum Kind { Down, Up, Poll } kind;
  uint8_t button = 0;  // SDL_BUTTON_LEFT or SDL_BUTTON_RIGHT
  int atMs = 0;
  int word = 0;  // for a poll
};

Step down(uint8_t b, int at) { return {Step::Down, b, at}; }
Step up(uint8_t b, int at) { return {Step::Up, b, at}; }
Step answers(int word) { return {Step::Poll, 0, 0, word}; }

constexpr uint8_t L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT;

class BothButtons : public ::testing::Test {
 protected:
  void SetUp() override { openWindowAfresh(); }
};

TEST_F(BothButtons, LetGoWithinTheHoldTheyGoUpTogether) {
  // Times are far enough ahead of SDL's clock that a held release cannot run out before the
  // polls that look at it, or far enough behind that it already has.
  constexpr int Ahead = 5000, Behind = -5000;
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"right then left, 20 ms apart: 3 to 0",
       {down(L, Ahead), down(R, Ahead), up(R, Ahead + 100), up(L, Ahead + 120), answers(1), answers(3),
        answers(0), answers(0)}},
      {"left then right, exactly the hold apart: 3 to 0",
       {down(L, Ahead), down(R, Ahead), up(L, Ahead + 100), up(R, Ahead + 100 + ReleaseHoldMs), answers(1),
        answers(3), answers(0)}},
      {"one millisecond too late: each release as it happened",
       {down(L, Ahead), down(R, Ahead), up(R, Ahead + 100), up(L, Ahead + 101 + ReleaseHoldMs), answers(1),
        answers(3), answers(1), answers(0)}},
      {"while the other is still held the polls see both held",
       {down(L, Ahead), down(R, Ahead), answers(1), answers(3), up(R, Ahead + 100), answers(3), answers(3),
        up(L, Ahead + 130), answers(0)}},
      {"the other kept held: the release is reported once the hold has run out",
       {down(L, Behind), down(R, Behind), answers(1), answers(3), up(R, Behind + 100), answers(1), answers(1),
        up(L, Ahead), answers(0)}},
      {"a press while a release is held back: both reported at once, in order",
       {down(L, Ahead), down(R, Ahead), answers(1), answers(3), up(R, Ahead + 100), down(R, Ahead + 110),
        answers(1), answers(3)}},
      {"from one button no release is held back",
       {down(L, Ahead), up(L, Ahead + 10), answers(1), answers(0)}},
  };
  for (const Case& c : cases) {
    MouseDrv.buttons = 0;
    resetMouse();
    const uint32_t start = SDL_GetTicks();
    std::vector<int> got, want;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Poll) {
        got.push_back(poll().buttons);
        want.push_back(s.word);
        continue;
      }
      SDL_Event e = buttonEvent(s.kind == Step::Down, s.button, 300, 300);
      e.button.timestamp = start + static_cast<uint32_t>(s.atMs);
      MouseDrv.polling = true;  // as when the change comes during a poll's wait
      handleEvent(e);
      MouseDrv.polling = false;
    }
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST_F(BothButtons, AHeldBackReleaseRunsOutAfterTheHold) {
  // Real time: both held, one let go and the other kept; the release reaches the polls
  // once the hold has run out, and not long after.
  button(true, L, 300, 300);
  button(true, R, 300, 300);
  EXPECT_EQ(poll().buttons, 1);
  EXPECT_EQ(poll().buttons, 3);
  const uint32_t released = SDL_GetTicks();
  button(false, R, 300, 300);
  int word = 3;
  while (word == 3) {
    word = poll().buttons;
    ASSERT_LT(SDL_GetTicks() - released, 1000u) << "the release never came";
  }
  EXPECT_EQ(word, 1);
  EXPECT_GT(SDL_GetTicks() - released, static_cast<uint32_t>(ReleaseHoldMs));
}

// --- The clock ----------------------------------------------------------------------------------

double processSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double wallSeconds() { return nowNanos() / 1e9; }

TEST(ClockIdles, EveryReadingAfterTheFirstIsTheNextTickAndWaitingSleeps) {
  struct Case {
    const char* what;
    bool window;
  };
  for (const Case c : {Case{"with the window", true}, Case{"without a display", false}}) {
    if (c.window)
      openWindowAfresh();
    else
      closeDisplay();
    int last = readHundredths();
    const double wall = wallSeconds(), cpu = processSeconds();
    constexpr int Calls = 8;
    for (int i = 0; i < Calls; ++i) {
      const int now = readHundredths();
      const int step = (now - last + 100) % 100;
      EXPECT_TRUE(step == 5 || step == 6) << c.what << ": " << last << " then " << now;
      last = now;
    }
    const double waited = wallSeconds() - wall, used = processSeconds() - cpu;
    // Eight ticks of 1/18.2 s: 0.44 s, with room for a slow machine.
    EXPECT_GT(waited, 0.35) << c.what;
    EXPECT_LT(waited, 2.0) << c.what;
    EXPECT_LT(used, waited / 4) << c.what << ": the wait should sleep, not spin";
  }
}

TEST(ClockIdles, TheWaitHandlesInputAndShowsTheNewColours) {
  openWindowAfresh();
  loadPalette(DefaultPalette);
  readHundredths();
  readHundredths();  // a fresh reading: the next call waits a whole tick
  Palette p;
  std::memcpy(p, DefaultPalette, PaletteBytes);
  p[3] = 63;  // as colour cycling turns the ring before it reads the clock again
  loadPalette(p);
  const uint64_t shown = Window.presents;
  {
    LaterInput escape({{10, [] { keyDown(SDLK_ESCAPE); }}});
    readHundredths();
  }
  EXPECT_GT(Window.presents, shown) << "the new colours were not shown while the clock waited";
  EXPECT_EQ(KeysBuffered, 1) << "Escape during the wait should be in the buffer";
  EXPECT_TRUE(keyWaiting());
  EXPECT_EQ(readKey(), 27);
}

}  // namespace
