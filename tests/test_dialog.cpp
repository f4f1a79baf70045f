// The file dialog and its name field, driven through the real program by replay scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "files/dialog.h"
#include "files/paramfile.h"
#include "fractal/params.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/replay/replay.h"
#include "tests/support/dump.h"
#include "tests/support/run.h"
#include "tests/support/script.h"
#include "ui/panel.h"

namespace fs = std::filesystem;

namespace {
// The hot spots at the dialog's start position (60, 50, 220, 135), as pointer positions.
const std::string OpenDialog = clickInPlace(50, 180);  // the file icon
const std::string ClickOk = clickInPlace(150, 125);
const std::string ClickCancel = clickInPlace(190, 125);
const std::string ClickSave = clickInPlace(123, 90);
const std::string ClickLoad = clickInPlace(123, 102);
const std::string ClickKorbit = clickInPlace(208, 90);
const std::string ClickPcx = clickInPlace(208, 102);
const std::string ClickNameField = clickInPlace(120, 67);
// The buttons of the boxes.
const std::string AnswerYes = clickInPlace(130, 110);
const std::string AnswerNo = clickInPlace(185, 110);
const std::string NoticeOk = clickInPlace(215, 115);

// The main screen as start-up draws it, with the settings given; no pointer.
Dump mainScreen(const FractalParams& params = FractalParams{}) {
  std::string error;
  EXPECT_TRUE(replayLoadScript("", &error)) << error;
  resetParams();
  initInterfaceState();
  Params = params;
  drawControlPanel();
  return Dump(Screen, Screen + ScreenBytes);
}

struct DialogLook {
  bool save = true, parameterFile = true;
  std::string name = "        ";
};

// The main screen with the dialog drawn at its start position in the given state.
Dump dialogScreen(const DialogLook& look) {
  mainScreen();
  Dialog.left = 60, Dialog.top = 50, Dialog.right = 220, Dialog.bottom = 135;
  Dialog.saveSelected = look.save;
  Dialog.paramTypeSelected = look.parameterFile;
  Dialog.fileExtension = look.parameterFile ? ".SET" : ".PCX";
  Dialog.nameField = look.name;
  drawFileDialog();
  return Dump(Screen, Screen + ScreenBytes);
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names = namesIn(dir);
  std::erase_if(names,
                [](const std::string& n) { return n == ".script" || n.find(".bin") != std::string::npos; });
  return names;
}

// What the radio buttons and the two choices that can be greyed show (0-based pixels).
struct Choices {
  bool saveOn, loadOn, korbitOn, pcxOn;
  int loadFileGrey, pcxGraphicsGrey;  // pixels of colour 33 in the texts
};
Choices choicesShown(const Dump& d) {
  auto on = [&](int x, int y) { return d[y * 320 + x] == 39; };  // a selected button's centre
  return {on(122, 89),
          on(122, 101),
          on(207, 89),
          on(207, 101),
          countColour(d, 33, 69, 113, 99, 103),
          countColour(d, 33, 138, 197, 99, 103)};
}
}  // namespace

TEST(FileDialog, AFreshDialogOffersSavingAParameterFileUnderAnEmptyName) {
  const RunResult r = runReplay(OpenDialog + dumpAs("open.bin"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump open = dumpOf(r, "open.bin");
  EXPECT_EQ(differences(open, dialogScreen({})), 0);
  const Choices c = choicesShown(open);
  EXPECT_TRUE(c.saveOn && !c.loadOn && c.korbitOn && !c.pcxOn);
  EXPECT_EQ(c.loadFileGrey + c.pcxGraphicsGrey, 0);
  EXPECT_EQ(countColour(open, 255, 110, 152, 63, 69), 43 * 7);  // the name box is empty
  EXPECT_EQ(countColour(open, 0, 60, 220, 49, 49), 161);        // the frame's top edge
}

TEST(FileDialog, ChoicesPersistAndTheUnavailableOnesAreGreyedAndDead) {
  const std::string script = OpenDialog + ClickPcx + ClickCancel + dumpAs("closed.bin") + OpenDialog +
                             dumpAs("pcx.bin") + ClickLoad + dumpAs("pcxLoad.bin") + ClickKorbit + ClickLoad +
                             dumpAs("load.bin") + ClickPcx + dumpAs("loadPcx.bin") + ClickSave +
                             dumpAs("save.bin");
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(differences(dumpOf(r, "closed.bin"), mainScreen()), 0);

  const Dump pcx = dumpOf(r, "pcx.bin");
  EXPECT_EQ(differences(pcx, dialogScreen({true, false})), 0);
  Choices c = choicesShown(pcx);
  EXPECT_TRUE(c.saveOn && !c.loadOn && !c.korbitOn && c.pcxOn);
  EXPECT_GT(c.loadFileGrey, 20);
  EXPECT_EQ(c.pcxGraphicsGrey, 0);
  // LOAD FILE cannot be chosen with PCX GRAPHICS.
  EXPECT_EQ(differences(dumpOf(r, "pcxLoad.bin"), pcx), 0);

  const Dump load = dumpOf(r, "load.bin");
  EXPECT_EQ(differences(load, dialogScreen({false, true})), 0);
  c = choicesShown(load);
  EXPECT_TRUE(!c.saveOn && c.loadOn && c.korbitOn && !c.pcxOn);
  EXPECT_EQ(c.loadFileGrey, 0);
  EXPECT_GT(c.pcxGraphicsGrey, 20);
  // PCX GRAPHICS cannot be chosen while loading.
  EXPECT_EQ(differences(dumpOf(r, "loadPcx.bin"), load), 0);
  EXPECT_EQ(differences(dumpOf(r, "save.bin"), dialogScreen({})), 0);
}

TEST(FileDialog, TheCloseBoxSpotEndsExactlyAtItsImage) {
  struct Case {
    int x, y;
    bool closes;
  };
  for (const Case c : {Case{218, 58, true}, Case{211, 52, true}, Case{219, 58, false}, Case{218, 59, false},
                       Case{210, 52, false}, Case{211, 51, false}}) {
    const RunResult r = runReplay(OpenDialog + clickInPlace(c.x, c.y) + dumpAs("after.bin"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Dump expected = c.closes ? mainScreen() : dialogScreen({});
    EXPECT_EQ(differences(dumpOf(r, "after.bin"), expected), 0) << c.x << "," << c.y;
  }
}

TEST(FileDialog, OkWithABlankNameRequestsNothingAndAsksNothing) {
  // A file named ".SET" is what a blank name would replace. With no question asked, a click
  // where its OK button would be finds nothing, and no answer is left for the exit question.
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  writeBytes(dir + "/.SET", {1, 2, 3});
  const std::string script = OpenDialog + ClickNameField + keys({13}) + dumpAs("before.bin") + ClickOk +
                             dumpAs("after.bin") + AnswerYes + dumpAs("later.bin") + ClickCancel +
                             "key 27\npoll\n" + dumpAs("exit.bin") + "poll\n";
  const RunResult r = runReplay(script, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump before = dumpOf(r, "before.bin");
  EXPECT_EQ(differences(dumpOf(r, "after.bin"), before), 0);
  EXPECT_EQ(differences(dumpOf(r, "later.bin"), before), 0);
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{".SET"});
  EXPECT_EQ(readBytes(dir + "/.SET"), (std::vector<uint8_t>{1, 2, 3}));
  // The exit question is open and waits: the program is still running at the end.
  EXPECT_GT(countColour(dumpOf(r, "exit.bin"), 0, 81, 239, 74, 75), 300);
  EXPECT_NE(r.err.find("end of script"), std::string::npos) << r.err;
}

TEST(FileDialog, TheReplaceQuestionAnsweredNoThenYes) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  writeBytes(dir + "/AB.SET", {9, 9, 9});
  const std::string script = OpenDialog + ClickNameField + "type ab\nkey 13\n" + dumpAs("named.bin") +
                             ClickOk + dumpAs("asked.bin") + AnswerNo + dumpAs("declined.bin") + ClickOk +
                             dumpAs("again.bin") + AnswerYes + dumpAs("saved.bin");
  const RunResult r = runReplay(script, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump named = dumpOf(r, "named.bin"), asked = dumpOf(r, "asked.bin");
  // The question box: its black title bar and "FILE ALREADY EXISTS - REPLACE?" in 153.
  EXPECT_GT(countColour(asked, 0, 81, 239, 74, 75), 300);
  EXPECT_GT(countColour(asked, 153, 84, 233, 89, 93), 100);
  EXPECT_EQ(differences(dumpOf(r, "declined.bin"), named), 0);
  EXPECT_EQ(differences(dumpOf(r, "again.bin"), asked), 0);
  EXPECT_EQ(differences(dumpOf(r, "saved.bin"), mainScreen()), 0);
  const std::vector<uint8_t> saved = readBytes(dir + "/AB.SET");
  ASSERT_EQ(saved.size(), 26u);
  EXPECT_EQ(saved[0], 11);
  EXPECT_EQ(saved[6], 15);  // the start-up iteration limit
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"AB.SET"});
}

TEST(FileDialog, SavingUnderANewNameAsksNothingAndWritesAtOnce) {
  const std::string script =
      OpenDialog + ClickNameField + "type new\nkey 13\n" + ClickOk + dumpAs("saved.bin");
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(differences(dumpOf(r, "saved.bin"), mainScreen()), 0);
  EXPECT_EQ(filesIn(r.dir), std::vector<std::string>{"NEW.SET"});
  EXPECT_EQ(readBytes(r.dir + "/NEW.SET").size(), 26u);
}

TEST(FileDialog, LoadingAMissingFileReportsItAndChangesNothing) {
  const std::string script = OpenDialog + ClickLoad + ClickNameField + "type nope\nkey 13\n" + ClickOk +
                             dumpAs("report.bin") + NoticeOk + dumpAs("after.bin");
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump report = dumpOf(r, "report.bin");
  // The notice box over the main screen: its title bar, "FILE NOT FOUND" from (85, 88), its OK.
  EXPECT_GT(countColour(report, 0, 81, 239, 74, 75), 300);
  EXPECT_GT(countColour(report, 153, 84, 153, 87, 91), 30);
  EXPECT_EQ(countColour(report, 153, 154, 233, 87, 91), 0);
  EXPECT_EQ(differences(report, mainScreen(), {{60, 240, 74, 124}}), 0);  // the dialog is closed
  EXPECT_EQ(differences(dumpOf(r, "after.bin"), mainScreen()), 0);
  EXPECT_TRUE(filesIn(r.dir).empty());
}

TEST(FileDialog, LoadingAFileRedrawsTheMainScreenWithItsSettings) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  // Julia mode, magnification 50, limit 128, multiplier 10, centre (-0.5, 0.25), c = (0.3, -0.6).
  std::vector<uint8_t> bytes;
  for (int w : {11, 1, 50, 128, 10, -1, 5000, 0, 2500, 0, 3000, -1, 4000}) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  }
  writeBytes(dir + "/VIEW.SET", bytes);
  // A picture first: the load clears it.
  const std::string script = leftClickAt(20, 180) + OpenDialog + ClickLoad + ClickNameField +
                             "type view\nkey 13\n" + ClickOk + dumpAs("loaded.bin");
  const RunResult r = runReplay(script, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  FractalParams loaded;
  loaded.magnification = 50;
  loaded.iterationLimit = 128;
  loaded.multiplier = 10;
  loaded.juliaMode = 1;
  loaded.centreX = -0.5;
  loaded.centreY = 0.25;
  loaded.juliaX = 0.3;
  loaded.juliaY = -0.6;
  const Dump screen = dumpOf(r, "loaded.bin");
  EXPECT_EQ(differences(screen, mainScreen(loaded)), 0);
  EXPECT_EQ(countColour(screen, 0, 131, 310, 10, 189), 180 * 180);
}

// Typing into the name field: what the field shows after the entry, and the file that OK saves.
TEST(NameField, KeysBecomeTheNameAndTheFileName) {
  struct Case {
    std::vector<int> codes;
    const char* name;  // the eight characters of the field
  };
  const Case cases[] = {
      {{'a', 'b', '1', 13}, "AB1     "},
      {{'A', 'B', 8, 'C', 13}, "AC      "},
      {{8, 13}, "_       "},                                  // Backspace first is a character
      {{' ', '.', '-', '/', '`', '{', '~', 13}, "_______ "},  // outside 48..95
      {{0, 72, 13}, "_H      "},                              // an arrow key: 0, then its scan code
      {{0, 75, 0, 200, 13}, "_K__    "},
      {{'X', 27}, "X       "},                                      // Escape keeps what was typed
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}, "ABCDEFGH"},  // the eighth ends it; i is dropped
      {{'0', '9', ':', '@', '[', '\\', '^', '_'}, "09:@[\\^_"},
      {{'z', 'Z', 8, 8, 8, 'q', 13}, "_Q      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r =
        runReplay(OpenDialog + ClickNameField + keys(c.codes) + dumpAs("typed.bin") + ClickOk);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The field as the entry leaves it: white, the name in 153 from (L + 51, T + 15).
    mainScreen();
    fillRect(110, 64, 152, 70, 255);
    setPen(111, 65);
    drawText(c.name, 153);
    const Dump typed = dumpOf(r, "typed.bin");
    int wrong = 0;
    for (int y = 63; y <= 69; ++y)
      for (int x = 110; x <= 152; ++x) wrong += typed[y * 320 + x] != Screen[y * 320 + x];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(filesIn(r.dir), std::vector<std::string>{makeFileName(c.name, ".SET")});
    // Nothing waits in the keyboard: the ninth key went to the main loop, which dropped it.
    EXPECT_NE(r.err.find("end of script"), std::string::npos) << r.err;
  }
}

TEST(NameField, EnterAtOnceEmptiesTheFieldAndAnEarlierName) {
  const std::string script = OpenDialog + ClickNameField + "type old\nkey 13\n" + ClickCancel + OpenDialog +
                             dumpAs("reopened.bin") + ClickNameField + keys({13}) + ClickOk +
                             dumpAs("after.bin");
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The name outlives the dialog and is drawn one pixel further right by the full redraw.
  EXPECT_EQ(differences(dumpOf(r, "reopened.bin"), dialogScreen({true, true, "OLD     "})), 0);
  const Dump after = dumpOf(r, "after.bin");
  EXPECT_EQ(countColour(after, 255, 110, 152, 63, 69), 43 * 7);
  EXPECT_TRUE(filesIn(r.dir).empty());  // a blank name requests nothing
}
