// The program run twice in one process, as the in-process tests and the fuzzers run it:
// the second run must start as a fresh process does, whatever the first one left.
#include <gtest/gtest.h>

#include <string>

#include "app/main.h"
#include "hosts/replay/replay.h"
#include "tests/support/inprocess.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

namespace {

void runInProcess(const std::string& script) {
  std::string error;
  ASSERT_TRUE(replayLoadScript(script, &error)) << error;
  const ReplayStop end = stopOf([] { runKelpOrbit(); });
  EXPECT_EQ(end.kind, ReplayEnd::EndOfScript) << end.message;
  giveBackHeldBlocks();
}

}  // namespace

TEST_F(InScratchDirectory, ASecondRunStartsAsAFreshProcess) {
  // The first run leaves a dragged dialog, a plot stopped by Escape and the dialog's other
  // choices; the second asks to resume and opens the dialog.
  const std::string first = clickInPlace(50, 180) + clickInPlace(123, 102) + mouseAt(100, 52, 0) +
                            mouseAt(100, 52, 1) + mouseAt(140, 90, 1) + mouseAt(140, 90, 0) + "poll 2\n" +
                            clickInPlace(230, 163) +  // CANCEL where the dialog was dropped
                            "mouse 40 180 1\npoll\nkey 27 after 500\nmouse 40 180 0\npoll\npoll\n";
  const std::string second =
      "mouse 400 100 3\npoll\nmouse 400 100 0\npoll\n" + clickInPlace(50, 180) + dumpAs("second.bin");
  runInProcess(first);
  runInProcess(second);
  const RunResult fresh = runReplay(second);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  EXPECT_TRUE(readBytes("second.bin") == readBytes(fresh.dir + "/second.bin"))
      << "the second run in this process differs from a fresh process; both dumps are in " << dir_ << " and "
      << fresh.dir;
}
