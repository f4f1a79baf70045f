// What a desktop user sees when the program stops with a run-time error: the report in a box
// of the desktop, and the program ends only once the box is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/closewindow.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"

namespace {

// The id of a window with exactly this title, waiting at most timeoutMs; empty if none came.
std::string waitForWindowNamed(const XServer& server, const std::string& title, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    const std::string id = windowNamed(server.display(), title);
    if (!id.empty()) return id;
    sleepMs(100);
  }
  return "";
}

}  // namespace

TEST_F(WindowSession, ARunTimeErrorIsShownInABoxBeforeTheProgramEnds) {
  ASSERT_TRUE(startWindow());
  // Once its folder has gone, a save fails whoever the user is.
  std::filesystem::remove(work_);
  Session s;
  s.leftClick(FileIconSpot).expect("dialog");
  s.leftClick(NameFieldSpot).typeInField("lost").enterInField().expect("named");
  s.leftClick(DialogOkSpot);
  ASSERT_TRUE(play(s, *window_, replay_));

  const std::string box = waitForWindowNamed(server_, "Kelp Orbit error", 15000);
  ASSERT_FALSE(box.empty()) << "no box came; standard error: " << window_->errorOutput();
  const std::string report = "Runtime error 102: cannot create LOST.SET: No such file or directory\n";
  EXPECT_EQ(window_->errorOutput(), report) << "the report goes to standard error at once";
  ASSERT_TRUE(askWindowToClose(server_.display(), box));
  const Finished f = window_->waitForExit(20000);
  ASSERT_TRUE(f.ended) << "kelp-orbit still ran 20 s after its box was closed";
  EXPECT_EQ(f.exitCode, 102);
  EXPECT_EQ(window_->errorOutput(), report);
}
