// The tests' own tools where a fault would hide others: scratch folders that must go when
// a test passes and stay, named, when it fails, and golden comparisons that must leave the
// actual picture where the failure says. The failing cases run in a child process of this
// program, so that their failures are theirs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {
// Runs one of the disabled tests below in a child with its temporary folder in dir, never
// rewriting golden files (a child that did would accept its own wrong picture).
RunResult runFailingCase(const std::string& name, const std::string& dir) {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(n, 0);
  return runCommand(
      "env -u KELP_UPDATE_GOLDEN TMPDIR=" + shellQuoted(dir) + " " + shellQuoted(self) +
          " --gtest_also_run_disabled_tests --gtest_filter=" + shellQuoted("ScratchFolders.DISABLED_" + name),
      dir);
}

// The one folder a failing child kept in dir.
std::string keptFolder(const std::string& dir) {
  const std::vector<std::string> names = namesIn(dir);
  EXPECT_EQ(names.size(), 1u) << "folders left in " << dir;
  return names.empty() ? "" : dir + "/" + names[0];
}
}  // namespace

TEST(ScratchFolders, DISABLED_FailsOnPurpose) {
  const ScratchDir scratch;
  writeBytes(scratch / "evidence", {1, 2, 3});
  ADD_FAILURE() << "failing on purpose";
}

TEST(ScratchFolders, DISABLED_DiffersFromAGoldenOnPurpose) {
  Dump screen = goldenBytes("startup");
  screen[5 * 320 + 7] ^= 1;
  expectGolden("startup", screen);
}

TEST(ScratchFolders, GoWithTheirContentsWhenTheTestPasses) {
  std::string path;
  {
    const ScratchDir scratch;
    path = scratch.path();
    writeBytes(scratch / "file", {1});
    EXPECT_TRUE(exists(scratch / "file"));
  }
  EXPECT_FALSE(exists(path));
  RunResult run = runReplay("poll\ndump d.bin\n");
  path = run.dir;
  EXPECT_TRUE(exists(path + "/d.bin"));
  run = RunResult{};
  EXPECT_FALSE(exists(path)) << "a run's folder goes with its result";
}

TEST(ScratchFolders, StayWhenTheTestFailsAndTheFailureNamesThem) {
  const ScratchDir outer;
  const RunResult r = runFailingCase("FailsOnPurpose", outer.path());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  const std::string kept = keptFolder(outer.path());
  EXPECT_EQ(namesIn(kept), std::vector<std::string>{"evidence"});
  const size_t failure = r.out.find("failing on purpose");
  ASSERT_NE(failure, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kept, failure), std::string::npos) << "the failure does not name " << kept << ":\n"
                                                          << r.out;
}

TEST(ScratchFolders, AGoldenThatDiffersLeavesTheActualPictureWhereTheFailureSays) {
  const ScratchDir outer;
  const RunResult r = runFailingCase("DiffersFromAGoldenOnPurpose", outer.path());
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("1 bytes differ"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("column 7, row 5: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("KELP_UPDATE_GOLDEN=1"), std::string::npos) << r.out;
  const std::string kept = keptFolder(outer.path());
  EXPECT_NE(r.out.find(kept + "/startup-actual.png"), std::string::npos) << r.out;
  Dump expected = goldenBytes("startup");
  expected[5 * 320 + 7] ^= 1;
  EXPECT_TRUE(readBytes(kept + "/startup-actual.bin") == expected);
  EXPECT_TRUE(dumpOfPng(kept + "/startup-actual.png") == expected) << "the picture holds the actual screen";
}
