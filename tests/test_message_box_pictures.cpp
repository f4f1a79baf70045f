// The message boxes over the main screen as the replay shows them: each against its golden
// picture, which was looked at before it was accepted, and against the places and texts
// worked out by hand for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/boxes.h"
#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

namespace {
struct BoxPicture {
  const char* golden;
  std::string opening;  // the input that opens the box
  BoxLook look;
};
}  // namespace

TEST(MessageBoxPictures, EachKindOverTheMainScreen) {
  const BoxPicture cases[] = {
      {"exit_question", "key 27\npoll\n", {BoxKind::Question, "EXIT", {"ARE YOU SURE YOU WISH TO EXIT?"}}},
      {"help_file_icon",
       rightClickAt(FileIconSpot),
       {BoxKind::Notice, "HELP", {"THIS ICON IS FOR LOADING AND  ", "SAVING FILES            "}}},
      {"help_cycle_icon",
       rightClickAt(ColourIconSpot),
       {BoxKind::Notice, "HELP", {"THIS ICON CYCLES THE COLOURS"}}},
      {"about",
       rightClickAt(TitleLineSpot),
       {BoxKind::Notice,
        "ABOUT",
        {"KELP ORBIT VERSION 1.2        ", "AN EXPLORER OF MANDELBROT AND  ",
         "JULIA SETS FOR THE CURIOUS "}}},
  };
  const Dump mainScreen = goldenBytes("startup");
  for (const BoxPicture& c : cases) {
    SCOPED_TRACE(c.golden);
    const RunResult r = runReplay(c.opening + dumpAs("box.bin"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Dump box = dumpOf(r, "box.bin");
    EXPECT_TRUE(showsMessageBox(box, c.look));
    // Nothing outside the window is touched, not even the 20 saved columns left of it.
    EXPECT_EQ(differences(box, mainScreen, {{80, 240, 74, 124}}), 0);
    expectGolden(c.golden, box);
  }
}
