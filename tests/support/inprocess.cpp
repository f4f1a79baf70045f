/*
 * Gives each test its own scratch directory as working directory, and hands back heap blocks a
 * message box or dialog still holds.
 */
#include "tests/support/inprocess.h"

#include "files/dialog.h"
#include "platform/platform.h"
#include "ui/messagebox.h"

using namespace kelp::files;

namespace fs = std::filesystem;

void InScratchDirectory::SetUp() {
  home_ = fs::current_path();
  scratch_ = std::make_unique<ScratchDir>();
  dir_ = scratch_->path();
  fs::current_path(dir_);
  std::string error;
  ASSERT_TRUE(replayLoadScript("", &error)) << error;
}

void InScratchDirectory::TearDown() {
  fs::current_path(home_);
  scratch_.reset();
}

void giveBackHeldBlocks() {
  if (messageBoxSaveUnder != nullptr) giveHeapBlock(messageBoxSaveUnder);
  // Cleared so that a second call does not give the same block back twice.
  messageBoxSaveUnder = nullptr;
  if (Dialog.dialogSaveUnder != nullptr) giveHeapBlock(Dialog.dialogSaveUnder);
  Dialog.dialogSaveUnder = nullptr;
}
