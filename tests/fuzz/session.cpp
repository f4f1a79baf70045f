// The fuzz targets' scratch directory and bounded runs.
#include "tests/fuzz/session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "files/dialog.h"
#include "platform/platform.h"
#include "tests/harness.h"
#include "ui/messagebox.h"

namespace fs = std::filesystem;

namespace {
// Far more than any short session needs, and few enough that the slowest input (every
// answer a plot's iteration update) runs for a few milliseconds.
constexpr long AnswerLimit = 200000;

std::string ScratchDirectory;

void removeScratchDirectory() {
  std::error_code ignored;
  fs::remove_all(ScratchDirectory, ignored);
}
}  // namespace

void makeScratchDirectory() {
  ScratchDirectory = makeTempDir();
  std::atexit(removeScratchDirectory);
}

InScratchDirectory::InScratchDirectory() : home_(fs::current_path()) { fs::current_path(ScratchDirectory); }

InScratchDirectory::~InScratchDirectory() {
  for (const auto& entry : fs::directory_iterator(ScratchDirectory)) fs::remove_all(entry.path());
  fs::current_path(home_);
}

bool loadBoundedScript(const std::string& script, std::string* error) {
  if (!replayLoadScript(script, error)) return false;
  replayConfineFilesToWorkingDirectory();
  replayLimitAnswers(AnswerLimit);
  return true;
}

ReplayEnd runToEnd(void (*run)()) {
  ReplayEnd end = ReplayEnd::ProgramExit;
  try {
    run();
  } catch (const ReplayStop& stop) {
    end = stop.kind;
  }
  if (messageBoxSaveUnder != nullptr) {
    giveHeapBlock(messageBoxSaveUnder);
    messageBoxSaveUnder = nullptr;
  }
  if (Dialog.dialogSaveUnder != nullptr) {
    giveHeapBlock(Dialog.dialogSaveUnder);
    Dialog.dialogSaveUnder = nullptr;
  }
  return end;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}
