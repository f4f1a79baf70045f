// What a desktop user sees when the program stops with a run-time error: the report in a box
// of the desktop, and the program ends only once the box is closed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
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

// The run-time error of a save into a folder that has gone, shown in its box; empty, with a
// failure recorded, when no box came.
std::string showARunTimeErrorBox(const XServer& server, WindowProgram& window, const std::string& work,
                                 const std::string& replay) {
  // Once its folder has gone, a save fails whoever the user is.
  std::filesystem::remove(work);
  Session s;
  s.leftClick(FileIconSpot).expect("dialog");
  s.leftClick(NameFieldSpot).typeInField("lost").enterInField().expect("named");
  s.leftClick(DialogOkSpot);
  if (!play(s, window, replay)) return "";
  const std::string box = waitForWindowNamed(server, "Kelp Orbit error", 15000);
  EXPECT_FALSE(box.empty()) << "no box came; standard error: " << window.errorOutput();
  return box;
}

}  // namespace

TEST_F(WindowSession, ARunTimeErrorIsShownInABoxBeforeTheProgramEnds) {
  ASSERT_TRUE(startWindow());
  const std::string box = showARunTimeErrorBox(server_, *window_, work_, replay_);
  ASSERT_FALSE(box.empty());
  const std::string report = "Runtime error 102: cannot create LOST.SET: No such file or directory\n";
  EXPECT_EQ(window_->errorOutput(), report) << "the report goes to standard error at once";
  ASSERT_TRUE(askWindowToClose(server_.display(), box));
  const Finished f = window_->waitForExit(20000);
  ASSERT_TRUE(f.ended) << "kelp-orbit still ran 20 s after its box was closed";
  EXPECT_EQ(f.exitCode, 102);
  EXPECT_EQ(window_->errorOutput(), report);
}

// While the box is up, what ends a program ends this one, and the box goes with it.
TEST_F(WindowSession, ASignalEndsTheProgramAndItsBoxWhileTheBoxIsUp) {
  for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    std::filesystem::create_directory(work_);
    window_ = std::make_unique<WindowProgram>(server_, work_, base_);
    ASSERT_TRUE(startWindow());
    ASSERT_FALSE(showARunTimeErrorBox(server_, *window_, work_, replay_).empty());
    window_->signal(signal);
    const Finished f = window_->waitForExit(10000);
    EXPECT_TRUE(f.ended) << "kelp-orbit still ran 10 s after the signal";
    EXPECT_EQ(f.exitCode, 128 + signal);
    int waited = 0;
    while (!windowNamed(server_.display(), "Kelp Orbit error").empty() && waited < 5000)
      sleepMs(100), waited += 100;
    EXPECT_EQ(windowNamed(server_.display(), "Kelp Orbit error"), "") << "the box outlived the program";
  }
}
