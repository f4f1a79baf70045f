// The file dialog and its name field, driven through the real program by replay scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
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
#include "hosts/replay/replay.h"
#include "tests/support/boxes.h"
#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"
#include "tests/support/screen.h"
#include "tests/support/script.h"
#include "ui/panel.h"

namespace fs = std::filesystem;

namespace {
const std::string OpenDialog = clickInPlace(FileIconSpot);
const std::string ClickOk = clickInPlace(DialogOkSpot);
const std::string ClickCancel = clickInPlace(DialogCancelSpot);
const std::string ClickSave = clickInPlace(SaveFileSpot);
const std::string ClickLoad = clickInPlace(LoadFileSpot);
const std::string ClickKorbit = clickInPlace(KorbitFileSpot);
const std::string ClickPcx = clickInPlace(PcxGraphicsSpot);
const std::string ClickNameField = clickInPlace(NameFieldSpot);
const std::string AnswerYes = clickInPlace(QuestionOkSpot);
const std::string AnswerNo = clickInPlace(QuestionCancelSpot);
const std::string NoticeOk = clickInPlace(NoticeOkSpot);

// The main screen as start-up draws it: the checked golden picture.
Dump mainScreen() { return goldenBytes("startup"); }

struct DialogLook {
  bool save = true, parameterFile = true;
  std::string name = "        ";
};

// The dialog at its first place (60, 50, 220, 135), worked out by hand: the window
// (outline, black title bar, close box from (210, 51), bevel), OK and CANCEL from (139, 119)
// and (179, 119), the sunken name box and the two groups, each frame opened behind its title.
constexpr PixelGuard DialogPixels[] = {
    {60, 49, 0, "outline"},
    {220, 49, 0, "outline"},
    {60, 134, 0, "outline"},
    {220, 134, 0, "outline"},
    {60, 90, 0, "outline"},
    {220, 90, 0, "outline"},
    {140, 134, 0, "outline"},
    {100, 55, 0, "title bar"},
    {210, 51, 16, "close box's white corner"},
    {217, 51, 31, "close box's top right"},
    {217, 57, 36, "close box's bottom right"},
    {61, 60, 20, "bevel top left"},
    {219, 60, 36, "bevel top right"},
    {61, 133, 20, "bevel bottom left"},
    {219, 133, 36, "bevel bottom right"},
    {100, 115, 30, "body"},
    {139, 119, 16, "OK's corner"},
    {151, 122, 0, "OK's lettering"},
    {169, 120, 42, "OK's right edge"},
    {179, 119, 16, "CANCEL's corner"},
    {192, 124, 39, "CANCEL's N"},
    {110, 63, 255, "name box"},
    {152, 69, 255, "name box"},
    {109, 62, 36, "name box's top edge"},
    {152, 62, 36, "name box's top edge"},
    {109, 66, 36, "name box's left edge"},
    {153, 66, 22, "name box's right edge"},
    {153, 62, 22, "name box's right edge"},
    {110, 70, 22, "name box's bottom edge"},
    {152, 70, 22, "name box's bottom edge"},
    {109, 70, 36, "name box's left edge, drawn after the bottom one"},
    {153, 70, 22, "name box's right edge"},
    {154, 70, 30, "right of the name box"},
    {66, 79, 36, "FUNCTION frame's top left"},
    {68, 79, 36, "FUNCTION frame's top edge"},
    {69, 79, 30, "FUNCTION frame opened"},
    {110, 79, 36, "FUNCTION frame's top edge"},
    {66, 95, 36, "FUNCTION frame's left edge"},
    {130, 95, 22, "FUNCTION frame's right edge"},
    {130, 111, 22, "FUNCTION frame's bottom right"},
    {100, 111, 22, "FUNCTION frame's bottom edge"},
    {66, 111, 36, "FUNCTION frame's bottom left"},
    {135, 79, 37, "FILE TYPE frame's top left"},
    {138, 79, 30, "FILE TYPE frame opened"},
    {200, 79, 37, "FILE TYPE frame's top edge"},
    {135, 95, 37, "FILE TYPE frame's left edge"},
    {215, 95, 22, "FILE TYPE frame's right edge"},
    {170, 111, 22, "FILE TYPE frame's bottom edge"},
    {135, 111, 37, "FILE TYPE frame's bottom left"},
    {215, 111, 22, "FILE TYPE frame's bottom right"},
    {119, 86, 30, "a radio button's corner"},
    {121, 86, 36, "a radio button's top"},
};

// Whether the screen shows the dialog at its first place in the given state: the texts at
// their places, greyed (33) where a choice is not available, and the radio buttons from
// (119, 86) and (204, 86), 12 rows apart, with 39 in a selected one's centre.
testing::AssertionResult showsDialog(const Dump& d, const DialogLook& look) {
  ScreenChecks check(d);
  for (const PixelGuard& g : DialogPixels) check.pixel(g.x, g.y, g.colour, g.what);
  check.text(129, 52, "FILE", 255);
  check.text(64, 64, "FILENAME", 153);
  check.text(154, 64, look.parameterFile ? ".SET" : ".PCX", 153);
  check.text(111, 64, look.name, 153);
  check.text(69, 77, "FUNCTION", 153);
  check.text(69, 87, "SAVE FILE", 153);
  check.text(69, 99, "LOAD FILE", look.parameterFile ? 153 : 33);
  check.text(138, 77, "FILE TYPE", 153);
  check.text(138, 87, "KORBIT FILE", 153);
  check.text(138, 99, "PCX GRAPHICS", look.save ? 153 : 33);
  check.pixels({{122, 89, look.save ? 39 : 30, "SAVE FILE button"},
                {122, 101, look.save ? 30 : 39, "LOAD FILE button"},
                {207, 89, look.parameterFile ? 39 : 30, "KORBIT FILE button"},
                {207, 101, look.parameterFile ? 30 : 39, "PCX GRAPHICS button"}});
  return check.result("the dialog");
}

// The main screen's readouts and thumbs for a set of settings, worked out by hand.
struct PanelLook {
  std::string centreX, centreY, mode;
  int limit, magnified, multiplier;
  int iterationThumb, magnificationThumb;  // the rows given to drawSprite
};

// Whether the main screen shows them, with a black plot area.
testing::AssertionResult showsPanel(const Dump& d, const PanelLook& look) {
  ScreenChecks check(d);
  auto number = [](int n) { return std::to_string(n) + " "; };
  check.text(9, 9, "KELP ORBIT VERSION 1.2 ", 153);
  check.text(9, 19, "CENTRE X:" + look.centreX + " ", 153);
  check.text(9, 25, "       Y:" + look.centreY + " ", 153);
  check.text(9, 161, "MODE : " + look.mode + " ", 153);
  check.text(28, 151, number(look.limit), 153);
  check.text(88, 151, number(look.magnified), 153);
  check.text(49, 42, "MAGNIF * " + number(look.multiplier), 153);
  // A thumb's top row is white, with the track's dark edge above it.
  check.pixels({{29, look.iterationThumb - 1, 16, "iteration thumb's top"},
                {29, look.iterationThumb - 2, 40, "iteration track's edge"},
                {89, look.magnificationThumb - 1, 16, "magnification thumb's top"},
                {89, look.magnificationThumb - 2, 40, "magnification track's edge"}});
  if (countColour(d, 0, 131, 310, 10, 189) != 180 * 180) check.fault("the plot area is not black");
  return check.result("the panel");
}

// A view as a parameter file: Julia mode, magnification 50, limit 128, multiplier 10,
// centre (-0.5, 0.25), c = (0.3, -0.6).
std::vector<uint8_t> viewFile() {
  return wordBytes({11, 1, 50, 128, 10, -1, 5000, 0, 2500, 0, 3000, -1, 4000});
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
  EXPECT_TRUE(showsDialog(open, {}));
  expectGolden("file_dialog", open);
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
  EXPECT_TRUE(showsDialog(pcx, {true, false}));
  expectGolden("file_dialog_pcx", pcx);
  Choices c = choicesShown(pcx);
  EXPECT_TRUE(c.saveOn && !c.loadOn && !c.korbitOn && c.pcxOn);
  EXPECT_GT(c.loadFileGrey, 20);
  EXPECT_EQ(c.pcxGraphicsGrey, 0);
  // LOAD FILE cannot be chosen with PCX GRAPHICS.
  EXPECT_EQ(differences(dumpOf(r, "pcxLoad.bin"), pcx), 0);

  const Dump load = dumpOf(r, "load.bin");
  EXPECT_TRUE(showsDialog(load, {false, true}));
  expectGolden("file_dialog_load", load);
  c = choicesShown(load);
  EXPECT_TRUE(!c.saveOn && c.loadOn && c.korbitOn && !c.pcxOn);
  EXPECT_EQ(c.loadFileGrey, 0);
  EXPECT_GT(c.pcxGraphicsGrey, 20);
  // PCX GRAPHICS cannot be chosen while loading.
  EXPECT_EQ(differences(dumpOf(r, "loadPcx.bin"), load), 0);
  EXPECT_EQ(differences(dumpOf(r, "save.bin"), goldenBytes("file_dialog")), 0);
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
    const Dump expected = c.closes ? mainScreen() : goldenBytes("file_dialog");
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
  EXPECT_EQ(differences(dumpOf(r, "exit.bin"), goldenBytes("exit_question")), 0);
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
  EXPECT_TRUE(showsMessageBox(asked, {BoxKind::Question, "FILE ERROR", {"FILE ALREADY EXISTS - REPLACE?"}}));
  EXPECT_EQ(differences(asked, named, {{80, 240, 74, 124}}), 0);  // over the dialog, which stays
  expectGolden("replace_question", asked);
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
  EXPECT_TRUE(showsMessageBox(report, {BoxKind::Notice, "FILE ERROR", {"FILE NOT FOUND"}}));
  expectGolden("file_not_found", report);
  EXPECT_EQ(differences(dumpOf(r, "after.bin"), mainScreen()), 0);
  EXPECT_TRUE(filesIn(r.dir).empty());
}

TEST(FileDialog, LoadingAFileRedrawsTheMainScreenWithItsSettings) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  writeBytes(dir + "/VIEW.SET", viewFile());
  // A picture first: the load clears it.
  const std::string script = leftClickAt(20, 180) + OpenDialog + ClickLoad + ClickNameField +
                             "type view\nkey 13\n" + ClickOk + dumpAs("loaded.bin");
  const RunResult r = runReplay(script, {}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump screen = dumpOf(r, "loaded.bin");
  // Percent 50 on both sliders: (100 * 128) div 255 and (100 * 50) div 99; 64 * 50 / 100 = 32.
  EXPECT_TRUE(showsPanel(screen, {"-0.50000", "0.25000", "JULIA", 128, 500, 10, 136 - 32, 136 - 32}));
  expectGolden("loaded_view", screen);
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
    // The field as the entry leaves it: columns 110 to 152 and rows 63 to 69 white, the
    // name's glyphs in 153 in the cells from column 110 on row 64 (setPen(L + 51, T + 15)).
    const Dump typed = dumpOf(r, "typed.bin");
    int wrong = 0;
    for (int y = 63; y <= 69; ++y)
      for (int x = 110; x <= 152; ++x) {
        const int cell = (x - 110) / 5, column = (x - 110) % 5, row = y - 64;
        const unsigned char code = cell < 8 ? static_cast<unsigned char>(c.name[cell]) : ' ';
        const bool ink = code > 32 && row >= 0 && row < 5 && (Font[5 * (code - 33) + row] & (16 >> column));
        wrong += typed[y * 320 + x] != (ink ? 153 : 255);
      }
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
  const Dump reopened = dumpOf(r, "reopened.bin");
  EXPECT_TRUE(showsDialog(reopened, {true, true, "OLD     "}));
  expectGolden("file_dialog_named", reopened);
  const Dump after = dumpOf(r, "after.bin");
  EXPECT_EQ(countColour(after, 255, 110, 152, 63, 69), 43 * 7);
  EXPECT_TRUE(filesIn(r.dir).empty());  // a blank name requests nothing
}

// --- Names that stand for something the user may not read or replace ------------------------

namespace {
// Runs the script in dir as an ordinary user, never for longer than a minute (a run that
// waits for a FIFO ends with the exit code 124 of timeout).
RunResult runAsOrdinaryUser(const std::string& script, const std::string& dir) {
  writeBytes(dir + "/.script", std::vector<uint8_t>(script.begin(), script.end()));
  const std::string replay = replayAsOrdinaryUser(dir);
  if (replay.empty()) return RunResult{};
  return runCommand("timeout 60 " + replay + " .script", dir);
}
}  // namespace

// A file exists when its name does. Only a regular file is loaded or replaced, and only one the
// user may read or write; anything else by the name is a file error in a box, nothing changes,
// and the program goes on. Run as an ordinary user, whom file permissions bind.
TEST(FileDialog, OnlyARegularFileTheUserMayReadOrWriteIsLoadedOrReplaced) {
  namespace fs = std::filesystem;
  enum class Kind { ReadWrite, ReadOnly, WriteOnly, Fifo, Directory };
  struct Case {
    const char* what;
    Kind kind;
    bool save;
    const char* box;  // the notice shown, or nullptr for a load that loads or a save that saves
  };
  const Case cases[] = {
      {"writable file saved over", Kind::ReadWrite, true, nullptr},
      {"read-only file saved over", Kind::ReadOnly, true, "FILE CANNOT BE REPLACED"},
      {"read-only file loaded", Kind::ReadOnly, false, nullptr},
      {"write-only file loaded", Kind::WriteOnly, false, "FILE CANNOT BE READ"},
      {"FIFO saved over", Kind::Fifo, true, "FILE CANNOT BE REPLACED"},
      {"FIFO loaded", Kind::Fifo, false, "FILE CANNOT BE READ"},
      {"directory saved over", Kind::Directory, true, "FILE CANNOT BE REPLACED"},
      {"directory loaded", Kind::Directory, false, "FILE CANNOT BE READ"},
  };
  {
    const ScratchDir probe;
    if (replayAsOrdinaryUser(probe.path()).empty())
      GTEST_SKIP() << "no ordinary user can reach the temporary folder " << probe.path();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir scratch;
    const std::string file = scratch / "VIEW.SET";
    if (c.kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
    } else if (c.kind == Kind::Directory) {
      fs::create_directory(file);
    } else {
      writeBytes(file, viewFile());
      const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
      const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
      fs::permissions(file, c.kind == Kind::ReadOnly    ? read
                            : c.kind == Kind::WriteOnly ? write
                                                        : read | write);
    }
    const fs::file_status before = fs::symlink_status(file);
    const std::string named = OpenDialog + (c.save ? "" : ClickLoad) + ClickNameField + "type view\nkey 13\n";
    const std::string script = named + ClickOk + (c.save ? dumpAs("asked.bin") + AnswerYes : "") +
                               dumpAs("report.bin") + (c.box ? NoticeOk + dumpAs("after.bin") : "");
    const RunResult r = runAsOrdinaryUser(script, scratch.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Saving onto any existing name asks first.
    if (c.save) {
      EXPECT_TRUE(showsMessageBox(dumpOf(r, "asked.bin"),
                                  {BoxKind::Question, "FILE ERROR", {"FILE ALREADY EXISTS - REPLACE?"}}));
    }
    const Dump report = dumpOf(r, "report.bin");
    if (c.box) {
      EXPECT_TRUE(showsMessageBox(report, {BoxKind::Notice, "FILE ERROR", {c.box}}));
      EXPECT_EQ(differences(report, mainScreen(), {{80, 240, 74, 124}}), 0);  // the dialog is closed
      EXPECT_EQ(differences(dumpOf(r, "after.bin"), mainScreen()), 0);
    } else if (c.save) {
      EXPECT_EQ(differences(report, mainScreen()), 0);
      EXPECT_EQ(readBytes(file).size(), 26u);
    } else {
      EXPECT_TRUE(showsPanel(report, {"-0.50000", "0.25000", "JULIA", 128, 500, 10, 136 - 32, 136 - 32}));
    }
    // Nothing by the name has changed but a replaced file's bytes, and nothing has been added.
    const fs::file_status after = fs::symlink_status(file);
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
    if (c.kind == Kind::ReadOnly || c.kind == Kind::WriteOnly) {
      EXPECT_EQ(readBytes(file), viewFile());
    }
    EXPECT_EQ(filesIn(scratch.path()), std::vector<std::string>{"VIEW.SET"});
  }
}

// A save killed while its bytes wait to reach the disk leaves the old file, or none, and no
// temporary file: the new one has no name until it is complete. One asked to stop just as
// its temporary name is renamed over the old file stops once the rename is done.
TEST(FileDialog, ASaveKilledHalfWayLeavesTheOldFileOrNothingAndNoTemporary) {
  struct Case {
    const char* what;
    bool pcx;
    bool existing;
    const char* preload;
    int signal;
  };
  const Case cases[] = {{"parameter file replaced", false, true, KELP_KILL_AT_FSYNC, SIGKILL},
                        {"new parameter file", false, false, KELP_KILL_AT_FSYNC, SIGKILL},
                        {"new picture", true, false, KELP_KILL_AT_FSYNC, SIGKILL},
                        {"parameter file replaced, stopped at the rename", false, true, KELP_TERM_AT_RENAME,
                         SIGTERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir scratch;
    const std::string file = scratch / (c.pcx ? "AB.PCX" : "AB.SET");
    if (c.existing) writeBytes(file, {9, 9, 9});
    const std::string script = OpenDialog + (c.pcx ? ClickPcx : "") + ClickNameField + "type ab\nkey 13\n" +
                               ClickOk + (c.existing ? AnswerYes : "") + "poll\n";
    writeBytes(scratch / ".script", std::vector<uint8_t>(script.begin(), script.end()));
    // A checked build must be told that a library loaded ahead of its own is meant.
    const RunResult r = runCommand("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + shellQuoted(c.preload) +
                                       " " + shellQuoted(KELP_REPLAY_EXE) + " .script",
                                   scratch.path());
    EXPECT_EQ(r.exitCode, 128 + c.signal) << r.err;
    EXPECT_EQ(filesIn(scratch.path()),
              c.existing ? std::vector<std::string>{"AB.SET"} : std::vector<std::string>{});
    if (c.existing) {
      EXPECT_EQ(readBytes(file).size(), c.signal == SIGKILL ? 3u : 26u);
    }
  }
}
