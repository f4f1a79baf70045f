// The fuzz targets' scratch directory and bounded runs.
#include "tests/fuzz/session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/inprocess.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {
// Far more than any short session needs, and few enough that the slowest input (every
// answer a plot's iteration update) runs for a few milliseconds.
constexpr long AnswerLimit = 200000;

// Removed with everything in it at a normal exit. A local static, so that it goes before
// the test framework it reports through, which its construction starts.
const ScratchDir& scratch() {
  static const ScratchDir dir;
  return dir;
}
}  // namespace

void makeScratchDirectory() { scratch(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makeScratchDirectory();
  return 0;
}

ScratchWorkingDirectory::ScratchWorkingDirectory() : home_(fs::current_path()) {
  fs::current_path(scratch().path());
}

ScratchWorkingDirectory::~ScratchWorkingDirectory() {
  for (const auto& entry : fs::directory_iterator(scratch().path())) fs::remove_all(entry.path());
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
  giveBackHeldBlocks();
  return end;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

void appendLines(const uint8_t* data, size_t size, std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(data[i]));
    }
  }
  if (!line.empty()) args.push_back(line);
}

std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}
