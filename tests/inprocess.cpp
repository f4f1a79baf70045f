/*
 * Moves each test into a fresh working directory and, before deleting that directory, back to the
 * original one.
 */
#include "tests/inprocess.h"

#include "tests/harness.h"

namespace fs = std::filesystem;

void InScratchDirectory::SetUp() {
  home_ = fs::current_path();
  dir_ = makeTempDir();
  fs::current_path(dir_);
  std::string error;
  ASSERT_TRUE(replayLoadScript("", &error)) << error;
}

void InScratchDirectory::TearDown() {
  fs::current_path(home_);
  fs::remove_all(dir_);
}
