// The window stays a desktop window while the program inside is busy: it can be moved and
// it closes at once, whether the program is turning its colours or waiting for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/closewindow.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"

namespace {
// Takes screenshots until one differs from before, for at most timeoutMs.
bool pictureChangesFrom(WindowProgram& window, const Picture& before, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    const Picture now = window.grab();
    if (!now.empty() && now != before) return true;
    sleepMs(50);
  }
  return false;
}
}  // namespace

class BusyWindow : public WindowSession {
 protected:
  // Moves the window, then closes it as a desktop's close button does: the program must end
  // with exit code 0 within a second.
  void moveThenClose() {
    window_->xdotoolChain({"windowmove", window_->windowId(), "40", "30"});
    sleepMs(100);
    ASSERT_TRUE(askWindowToClose(server_.display(), window_->windowId()));
    const auto asked = std::chrono::steady_clock::now();
    const Finished f = window_->waitForExit(10000);
    ASSERT_TRUE(f.ended) << "kelp-orbit still ran 10 s after it was asked to close";
    EXPECT_EQ(f.exitCode, 0) << window_->errorOutput();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  }
};

TEST_F(BusyWindow, WhileTheColoursTurn) {
  ASSERT_TRUE(startWindow());
  Session s;
  s.leftClick(StartIconSpot).expect("plotted");  // colours to turn
  s.leftClick(ColourIconSpot);
  ASSERT_TRUE(play(s, *window_, replay_));
  const Picture turning = window_->grab();
  ASSERT_TRUE(pictureChangesFrom(*window_, turning, 5000)) << "the colours do not turn";
  window_->xdotoolChain({"windowmove", window_->windowId(), "200", "100"});
  // Moved, the window still shows every step.
  const Picture moved = window_->grab();
  ASSERT_TRUE(pictureChangesFrom(*window_, moved, 5000))
      << "the colours stopped turning when the window moved";
  moveThenClose();
}

TEST_F(BusyWindow, WhileTheNameFieldWaitsForAKey) {
  ASSERT_TRUE(startWindow());
  Session s;
  s.leftClick(FileIconSpot).expect("dialog");
  s.leftClick(NameFieldSpot).typeInField("ab").expect("typing");
  ASSERT_TRUE(play(s, *window_, replay_));
  moveThenClose();
}
