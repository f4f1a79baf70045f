// Dragging the file dialog: the outline's pixels, the drop, and the screen put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/drag.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

using namespace kelp::app;

namespace {
struct DialogEdges {
  int left, top, right, bottom;  // the numbers of FileDialog
};

// The main screen as start-up draws it: the checked golden picture.
Dump mainScreen() { return goldenBytes("startup"); }
// The main screen with the dialog at a place: the checked picture of the dialog at its
// first place (columns 60 to 220, rows 49 to 134), moved there, since the dialog draws
// everything relative to its edges.
Dump dialogAt(const DialogEdges& r) {
  const Dump first = goldenBytes("file_dialog");
  Dump d = mainScreen();
  for (int y = 0; y <= 85; ++y)
    for (int x = 0; x <= 160; ++x) d[(r.top - 1 + y) * 320 + r.left + x] = first[(49 + y) * 320 + 60 + x];
  return d;
}

int pixelsOf(const Dump& d, uint8_t colour) {
  return static_cast<int>(std::count(d.begin(), d.begin() + 64000, colour));
}

// Whether every pixel of the outline of r (0-based columns left - 1 .. right - 1, rows
// top - 1 .. bottom - 1) has the colour.
bool outlineIs(const Dump& d, const DialogEdges& r, uint8_t colour) {
  for (int x = r.left - 1; x <= r.right - 1; ++x)
    if (d[(r.top - 1) * 320 + x] != colour || d[(r.bottom - 1) * 320 + x] != colour) return false;
  for (int y = r.top - 1; y <= r.bottom - 1; ++y)
    if (d[y * 320 + r.left - 1] != colour || d[y * 320 + r.right - 1] != colour) return false;
  return true;
}
}  // namespace

TEST(SaveOutline, TopLeftRightBottomEachPixelOnceAndBackExactly) {
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i % 251);
  const Dump before(Screen, Screen + ScreenBytes);
  Pen = 4321;
  saveOutline(61, 50, 221, 135);
  EXPECT_EQ(Pen, 4321);
  // The expected walk, in 0-based columns 60..220 and rows 49..134.
  std::vector<int> offsets;
  for (int x = 60; x <= 220; ++x) offsets.push_back(49 * 320 + x);
  for (int y = 50; y <= 133; ++y) offsets.push_back(y * 320 + 60);
  for (int y = 50; y <= 133; ++y) offsets.push_back(y * 320 + 220);
  for (int x = 60; x <= 220; ++x) offsets.push_back(134 * 320 + x);
  ASSERT_EQ(offsets.size(), 490u);
  for (size_t i = 0; i < offsets.size(); ++i) ASSERT_EQ(Drag.outlineSaveUnder[i], before[offsets[i]]) << i;

  frameRect(60, 50, 220, 135, 254);  // the outline on exactly those pixels
  EXPECT_EQ(static_cast<int>(std::count(Screen, Screen + ScreenBytes, 254)) -
                static_cast<int>(std::count(before.begin(), before.end(), 254)),
            490 - static_cast<int>(std::count_if(offsets.begin(), offsets.end(),
                                                 [&](int o) { return before[o] == 254; })));
  restoreOutline(61, 50, 221, 135);
  EXPECT_EQ(Pen, 4321);
  EXPECT_EQ(Dump(Screen, Screen + ScreenBytes), before);
}

// Each drag: where the pointer was, where the left button went down on the title bar (the
// pointer may move in that same poll), where it was dragged, how it ended, and the place
// the dialog must be dropped at. The dialog opens at (60, 50, 220, 135).
TEST(DragFileDialog, TheOutlineFollowsTheDialogDropsAndNothingIsLeftBehind) {
  struct Case {
    const char* what;
    int fromX, fromY, pressX, pressY;
    std::vector<std::pair<int, int>> moves;
    int endButtons;  // 0 the left button let go, 3 the right one added
    DialogEdges dropped;
  };
  const Case cases[] = {
      {"overlapping move", 100, 55, 100, 55, {{110, 60}, {130, 75}}, 0, {90, 70, 250, 155}},
      {"no move", 100, 55, 100, 55, {}, 0, {60, 50, 220, 135}},
      {"pushed past the corner", 100, 55, 100, 55, {{200, 100}, {319, 199}}, 0, {159, 114, 319, 199}},
      {"right button added", 100, 55, 100, 55, {{120, 65}}, 3, {80, 60, 240, 145}},
      // The pointer moved in the poll that started the drag: the outline is held at the edge.
      {"fast toward the right", 20, 55, 150, 55, {{319, 55}}, 0, {159, 50, 319, 135}},
      {"fast toward the left", 300, 55, 70, 55, {{0, 55}}, 0, {1, 50, 161, 135}},
      {"fast toward the bottom", 100, 1, 100, 60, {{100, 199}}, 0, {60, 114, 220, 199}},
      {"fast toward the top", 100, 188, 100, 51, {{100, 0}}, 0, {60, 1, 220, 86}},
      {"fast right, then back", 20, 55, 150, 55, {{319, 55}, {200, 55}}, 0, {110, 50, 270, 135}},
  };
  const Dump main = mainScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = mouseAt(50, 180, 0) + mouseAt(50, 180, 1) + mouseAt(50, 180, 0);  // the file icon
    script += mouseAt(c.fromX, c.fromY, 0) + mouseAt(c.pressX, c.pressY, 1);
    int x = c.pressX, y = c.pressY;
    for (const auto& [mx, my] : c.moves) {
      script += mouseAt(mx, my, 1);
      x = mx, y = my;
    }
    script += "dump dragging.bin\n" + mouseAt(x, y, c.endButtons);
    if (c.endButtons != 0) script += mouseAt(x, y, 0);
    script += dumpAs("dropped.bin") + mouseAt(c.dropped.right - 25, c.dropped.bottom - 10, 0) +
              mouseAt(c.dropped.right - 25, c.dropped.bottom - 10, 1) +
              mouseAt(c.dropped.right - 25, c.dropped.bottom - 10, 0) +  // CANCEL at the new place
              dumpAs("closed.bin");
    const RunResult r = runReplay(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // While dragging: the dialog where it was, the outline in 254 around the place it goes.
    const Dump dragging = dumpOf(r, "dragging.bin");
    EXPECT_TRUE(outlineIs(dragging, c.dropped, 254));
    EXPECT_EQ(pixelsOf(dragging, 254), 490);
    EXPECT_EQ(dragging[52 * 320 + 100], 0);  // the old title bar

    // Dropped: exactly the main screen with the dialog at its new place; no outline, no
    // trace of the old dialog.
    const Dump dropped = dumpOf(r, "dropped.bin");
    EXPECT_EQ(differences(dropped, dialogAt(c.dropped)), 0);
    EXPECT_EQ(pixelsOf(dropped, 254), 0);
    // Closed at the new place: the main screen as it was.
    EXPECT_EQ(differences(dumpOf(r, "closed.bin"), main), 0);
  }
}

TEST(DragFileDialog, DropsOnlyWhereTheWholeDialogIsOnTheScreen) {
  // Every combination of a fast first move and a push toward a corner.
  const int fromX[] = {1, 313}, fromY[] = {1, 188}, toX[] = {0, 319}, toY[] = {0, 199};
  for (int fx : fromX)
    for (int fy : fromY)
      for (int tx : toX)
        for (int ty : toY) {
          SCOPED_TRACE(testing::Message() << fx << "," << fy << " -> " << tx << "," << ty);
          const std::string script = mouseAt(50, 180, 0) + mouseAt(50, 180, 1) + mouseAt(50, 180, 0) +
                                     mouseAt(fx, fy, 0) + mouseAt(150, 55, 1) + mouseAt(tx, ty, 1) +
                                     "dump dragging.bin\n" + mouseAt(tx, ty, 0) + dumpAs("dropped.bin");
          const RunResult r = runReplay(script);
          ASSERT_EQ(r.exitCode, 0) << r.err;  // the checked build stops on any pixel off the screen
          // Where the rule puts it: each move of the outline, then pushed back onto the screen.
          int left = 60, top = 50;
          auto move = [&](int dx, int dy) {
            left = std::clamp(left + dx, 1, 319 - 160);
            top = std::clamp(top + dy, 1, 199 - 85);
          };
          move(150 - fx, 55 - fy);
          move(std::clamp(tx, 91, 249) - 150, std::clamp(ty, 6, 119) - 55);  // within the drag's limits
          EXPECT_EQ(differences(dumpOf(r, "dropped.bin"), dialogAt({left, top, left + 160, top + 85})), 0);
          EXPECT_EQ(pixelsOf(dumpOf(r, "dragging.bin"), 254), 490);
        }
}

// While the replace question is open over the dialog, a press on the dialog's title bar and
// a move start no drag: the screen stays as the question left it, and once the question is
// answered no trace of the dialog is left on the main screen.
TEST(DragFileDialog, NoDragWhileAMessageBoxIsOpen) {
  const ScratchDir scratch;
  writeBytes(scratch / "AB.SET", {9, 9, 9});
  const std::string asked = clickInPlace(50, 180) + clickInPlace(120, 67) + "type ab\nkey 13\n" +
                            clickInPlace(150, 125) + dumpAs("asked.bin");
  const std::string pressed = mouseAt(100, 55, 0) + mouseAt(100, 55, 1) + mouseAt(130, 30, 1) +
                              "dump held.bin\n" + mouseAt(130, 30, 0) + dumpAs("pressed.bin");
  const std::string answered = clickInPlace(130, 110) + dumpAs("saved.bin");
  const RunResult r = runReplay(asked + pressed + answered, {}, scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Dump question = dumpOf(r, "asked.bin");
  EXPECT_EQ(pixelsOf(dumpOf(r, "held.bin"), 254), 0) << "an outline is drawn";
  EXPECT_EQ(differences(dumpOf(r, "pressed.bin"), question), 0);
  EXPECT_EQ(differences(dumpOf(r, "saved.bin"), mainScreen()), 0);
  EXPECT_EQ(readBytes(scratch / "AB.SET").size(), 26u);
}
