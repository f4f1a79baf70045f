// Plots driven through the replay executable: the start icon, Escape and a both-button resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/run.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A left click on the start icon with a key line run by its release poll.
std::string startIconClick(const std::string& keyLine = "") {
  return "mouse 40 180 1\npoll\n" + keyLine + "mouse 40 180 0\npoll\n";
}

// Both buttons pressed and released together over the plot, then the pointer back on the
// panel so that the dump shows the picture alone.
const std::string bothClickOverThePlot =
    "mouse 400 100 3\npoll\nmouse 400 100 0\npoll\nmouse 40 180 0\npoll\n";

}  // namespace

TEST(PlotReplay, TheStartIconDrawsTheDefaultPicture) {
  const RunResult r = runReplay(startIconClick() + "poll\ndump full.bin\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes dump = readBytes(r.dir + "/full.bin");
  ASSERT_EQ(dump.size(), 64768u);
  expectGolden("plot_default", plotAreaOf(dump));
}

TEST(PlotReplay, EscapeThenABothButtonClickFinishesThePicture) {
  // Row 5 of the default picture escapes after one update a pixel, so 940 updates come
  // before plot row 5, column 40; the main loop's own key test after the click adds one.
  const std::string script = startIconClick("key 27 after 941\n") + "poll\ndump aborted.bin\n" +
                             bothClickOverThePlot + "dump resumed.bin\n";
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Bytes golden = goldenBytes("plot_default");
  ASSERT_EQ(golden.size(), 180u * 180u);
  const Bytes aborted = plotAreaOf(readBytes(r.dir + "/aborted.bin"));
  ASSERT_EQ(aborted.size(), golden.size());
  for (int i = 0; i < 180 * 180; ++i) {
    const uint8_t expected = i < 5 * 180 + 40 ? golden[i] : 0;
    ASSERT_EQ(aborted[i], expected) << "plot row " << i / 180 << ", column " << i % 180;
  }
  expectGolden("plot_default", plotAreaOf(readBytes(r.dir + "/resumed.bin")));
}
