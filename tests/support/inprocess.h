// What tests that drive the program in-process on the replay backend share: a fresh
// working directory for each test, its listing, and catching the end of a run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "hosts/replay/replay.h"
#include "tests/support/scratch.h"

// Each test runs in a fresh working directory, removed afterwards unless the test failed,
// with an empty script loaded (so the backend starts from its reset state).
class InScratchDirectory : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path home_;
  std::unique_ptr<ScratchDir> scratch_;
  std::string dir_;
};

// Gives back the heap blocks that the box or the file dialog open when a run ended still
// hold, which the next start-up would otherwise lose.
void giveBackHeldBlocks();
// Runs f, which must end the run; gives how (a failure is recorded when it does not).
template <class F>
ReplayStop stopOf(F f) {
  try {
    f();
  } catch (const ReplayStop& s) {
    return s;
  }
  ADD_FAILURE() << "the run did not end";
  return ReplayStop(ReplayEnd::ProgramExit, -1, "");
}
