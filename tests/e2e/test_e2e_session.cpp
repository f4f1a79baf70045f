// The real window program in an X server with real mouse and keyboard events: what it
// shows must be what the replay draws for the same actions, and what it writes the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"
#include "tests/support/run.h"

TEST_F(WindowSession, OpensOnTheStartUpScreenAtTheLargestWholeMultiple) {
  ASSERT_TRUE(startWindow({}));
  // 1280x1024 less room for a title bar holds 4x (1280x800), not 5x.
  EXPECT_EQ(window_->width(), 1280);
  EXPECT_EQ(window_->height(), 800);
  // The pointer waits where the driver starts, so none is drawn yet.
  EXPECT_TRUE(play(Session().expect("start-up"), *window_, replay_));
}

// Once with the renderer the other tests use, once with the one a desktop gives by default.
class WindowRenderers : public WindowSession, public testing::WithParamInterface<bool> {};

TEST_P(WindowRenderers, PlotsRecentresAndMagnifies) {
  if (GetParam()) window_->useSdlDefaults();
  ASSERT_TRUE(startWindow());
  Session s;
  s.leftClick(StartIconSpot).expect("default-plot");
  s.leftClick(PlotAreaSpot).expect("recentred");  // the centre readout changes, the picture stays
  s.rightClick(MagnifyUpSpot).expect("magnified");
  s.leftClick(StartIconSpot).expect("second-plot");
  EXPECT_TRUE(play(s, *window_, replay_));
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowRenderers, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("SdlDefaults") : std::string("Software");
                         });

TEST_F(WindowSession, ExitQuestionCancelledThenConfirmedEndsWithCodeZero) {
  ASSERT_TRUE(startWindow());
  Session s;
  s.escape().expect("asked");
  s.leftClick(QuestionCancelSpot).expect("cancelled");
  s.escape().expect("asked-again");
  s.leftClick(QuestionOkSpot);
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
  EXPECT_EQ(namesIn(work_), std::vector<std::string>{"ORBIT7.SET"});
  const std::vector<uint8_t> written = readBytes(work_ + "/ORBIT7.SET");
  EXPECT_EQ(written.size(), 26u);
  EXPECT_EQ(written, readBytes(replay_ + "/ORBIT7.SET"));
}
