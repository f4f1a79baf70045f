// The real window program in an X server with real mouse and keyboard events: what it
// shows must be what the replay draws for the same actions, and what it writes the same.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"
#include "tests/harness.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every test has an X server, a window program and a replay directory of its own; what a
// failed test leaves (the program's output, the pictures that differ) is kept.
class WindowSession : public testing::Test {
 protected:
  void SetUp() override {
    base_ = makeTempDir();
    work_ = base_ + "/window";
    replay_ = base_ + "/replay";
    fs::create_directory(work_);
    fs::create_directory(replay_);
    std::string why;
    if (!server_.start(&why)) GTEST_SKIP() << "no X server can be started here (" << why << ")";
    window_ = std::make_unique<WindowProgram>(server_, work_, base_);
  }

  // Most sessions run at twice the size: smaller screenshots, the same mapping to check.
  testing::AssertionResult startWindow(const std::vector<std::string>& args = {"--scale", "2"}) {
    std::string why;
    if (window_->start(args, 30000, &why)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << why;
  }

  void TearDown() override {
    if (window_) window_->kill();
    window_.reset();
    server_.stop();
    if (HasFailure()) std::printf("kept for a look: %s\n", base_.c_str());
    else fs::remove_all(base_);
  }

  XServer server_;
  std::unique_ptr<WindowProgram> window_;
  std::string base_, work_, replay_;
};

}  // namespace

TEST_F(WindowSession, OpensOnTheStartUpScreenAtTheLargestWholeMultiple) {
  ASSERT_TRUE(startWindow({}));
  // 1280x1024 less room for a title bar holds 4x (1280x800), not 5x.
  EXPECT_EQ(window_->width(), 1280);
  EXPECT_EQ(window_->height(), 800);
  // The pointer waits where the driver starts, so none is drawn yet.
  EXPECT_TRUE(play(Session().expect("start-up"), *window_, replay_));
}

TEST_F(WindowSession, PlotsRecentresAndMagnifies) {
  ASSERT_TRUE(startWindow());
  Session s;
  s.leftClick(StartIconSpot).expect("default-plot");
  s.leftClick(PlotAreaSpot).expect("recentred");  // the centre readout changes, the picture stays
  s.rightClick(MagnifyUpSpot).expect("magnified");
  s.leftClick(StartIconSpot).expect("second-plot");
  EXPECT_TRUE(play(s, *window_, replay_));
}

TEST_F(WindowSession, ExitQuestionCancelledThenConfirmedEndsWithCodeZero) {
  ASSERT_TRUE(startWindow());
  Session s;
  s.escape().expect("asked");
  s.leftClick(ExitCancelSpot).expect("cancelled");
  s.escape().expect("asked-again");
  s.leftClick(ExitOkSpot);
  ASSERT_TRUE(play(s, *window_, replay_));
  const Finished f = window_->waitForExit(20000);
  ASSERT_TRUE(f.ended) << "kelp-orbit still ran 20 s after OK";
  EXPECT_EQ(f.exitCode, 0) << window_->errorOutput();
}

TEST_F(WindowSession, SavesAParameterFileNamedInTheDialog) {
  ASSERT_TRUE(startWindow());
  // A setting away from the start values, so that the file shows it was taken from the session.
  Session s;
  s.rightClick(MagnifyUpSpot).expect("magnified");
  s.leftClick(FileIconSpot).expect("dialog");
  s.leftClick(NameFieldSpot).typeInField("orbit7").enterInField().expect("named");
  s.leftClick(DialogOkSpot).expect("saved");
  ASSERT_TRUE(play(s, *window_, replay_));
  EXPECT_EQ(filesIn(work_), std::vector<std::string>{"ORBIT7.SET"});
  const std::vector<uint8_t> written = readBytes(work_ + "/ORBIT7.SET");
  EXPECT_EQ(written.size(), 26u);
  EXPECT_EQ(written, readBytes(replay_ + "/ORBIT7.SET"));
}
