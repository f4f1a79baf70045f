// The window as a desktop starts it and hands it files: a parameter file on the command
// line and one dropped on the window load as the file dialog loads one; the first start's
// hint and the remembered settings; --dir for the files, and the title naming a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/dropfile.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/session.h"
#include "tests/e2e/xsession.h"
#include "tests/support/run.h"

namespace {

// Julia mode, magnification 7, iteration limit 40, multiplier 10, centre -0.75 + 0.1i,
// constant 0.3 - 0.5i.
std::vector<uint8_t> viewFile() {
  return wordBytes({11, 1, 7, 40, 10, -1, 2500, 0, 1000, 0, 3000, -1, 5000});
}
}  // namespace

class DesktopWindow : public WindowSession {
 protected:
  // What the replay shows after loading VIEW through the file dialog and moving the pointer
  // into the plot area: the screen the window must show once it has the file.
  Picture loadedThroughTheDialog() {
    writeBytes(replay_ + "/VIEW.SET", viewFile());
    Session s;
    s.leftClick(FileIconSpot).leftClick(LoadFileSpot).leftClick(NameFieldSpot);
    s.typeInField("VIEW").enterInField().leftClick(DialogOkSpot).moveTo(PlotAreaSpot);
    const RunResult r = runReplay(s.script(), {}, replay_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int last = -1;
    for (const Step& step : s.steps()) last += step.kind == StepKind::Expect;
    return pictureOfDump(readBytes(replay_ + "/expect-" + std::to_string(last) + ".bin"));
  }

  std::string title() {
    const Finished f =
        runTool({"xdotool", "getwindowname", window_->windowId()}, {"DISPLAY=" + server_.display()}, 5000);
    std::string name = f.out;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // Waits up to timeoutMs for the title to become want; the last title seen otherwise.
  std::string waitForTitle(const std::string& want, int timeoutMs = 5000) {
    std::string seen;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
      seen = title();
      if (seen == want) break;
      sleepMs(100);
    }
    return seen;
  }
};

TEST_F(DesktopWindow, AFileOnTheCommandLineStartsLoaded) {
  const Picture expected = loadedThroughTheDialog();
  ASSERT_FALSE(expected.empty());
  writeBytes(work_ + "/VIEW.SET", viewFile());
  ASSERT_TRUE(startWindow({"--scale", "2", "VIEW.SET"}));
  window_->moveTo(PlotAreaSpot.x, PlotAreaSpot.y);
  std::string message;
  EXPECT_TRUE(window_->waitForPicture(expected, "started-with-VIEW", 10000, &message)) << message;
  EXPECT_EQ(title(), "Kelp Orbit");
}

TEST_F(DesktopWindow, AFileThatWillNotLoadIsSaidAndTheProgramRuns) {
  ASSERT_TRUE(startWindow({"--scale", "2", "MISSING.SET"}));
  const std::string said = "Kelp Orbit - cannot load " + work_ + "/MISSING.SET: No such file or directory";
  EXPECT_EQ(waitForTitle(said), said);
  EXPECT_EQ(window_->errorOutput(),
            "kelp-orbit: cannot load " + work_ + "/MISSING.SET: No such file or directory\n");
  Session s;
  s.leftClick(StartIconSpot).expect("plotted");
  EXPECT_TRUE(play(s, *window_, replay_));
}

// xdotool cannot drag and drop; the test speaks XDND itself, as a file manager does.
TEST_F(DesktopWindow, AFileDroppedOnTheWindowLoads) {
  const Picture expected = loadedThroughTheDialog();
  ASSERT_FALSE(expected.empty());
  const std::string path = base_ + "/elsewhere/VIEW.SET";
  std::filesystem::create_directories(base_ + "/elsewhere");
  writeBytes(path, viewFile());
  ASSERT_TRUE(startWindow());
  Session s;
  s.moveTo(PlotAreaSpot);
  ASSERT_TRUE(play(s, *window_, replay_));
  std::string why;
  ASSERT_TRUE(dropFileOnWindow(server_.display(), window_->windowId(), path, &why)) << why;
  std::string message;
  EXPECT_TRUE(window_->waitForPicture(expected, "dropped-VIEW", 10000, &message)) << message;
  EXPECT_EQ(waitForTitle("Kelp Orbit - loaded " + path), "Kelp Orbit - loaded " + path);
}

TEST_F(DesktopWindow, TheFirstStartHintsAndTheChoicesAreRemembered) {
  window_->asFirstStart();
  ASSERT_TRUE(startWindow());
  const std::string hint =
      "Kelp Orbit - left click the start icon (bottom left) to plot; a right click on any icon explains it";
  EXPECT_EQ(waitForTitle(hint), hint);
  const std::string settings = base_ + "/config/kelp-orbit/settings";
  EXPECT_EQ(readText(settings),
            "# The Kelp Orbit window's choices, kept between runs.\nfullscreen=no\naspect=square\n");
  window_->key("F11");
  std::string now;
  for (int waited = 0; waited < 5000 && now.find("aspect=4:3") == std::string::npos; waited += 50) {
    sleepMs(50);
    now = readText(settings);
  }
  EXPECT_EQ(now, "# The Kelp Orbit window's choices, kept between runs.\nfullscreen=no\naspect=4:3\n");
}

TEST_F(DesktopWindow, FilesGoToTheDirFolderAndTheTitleNamesTheirPath) {
  const std::string folder = base_ + "/pictures/kelp";
  ASSERT_TRUE(startWindow({"--scale", "2", "--dir", folder}));
  window_->key("F12");
  const std::string said = "Kelp Orbit - saved " + folder + "/KELP0001.PNG";
  EXPECT_EQ(waitForTitle(said), said);
  EXPECT_TRUE(exists(folder + "/KELP0001.PNG"));
  EXPECT_FALSE(exists(work_ + "/KELP0001.PNG"));
}
