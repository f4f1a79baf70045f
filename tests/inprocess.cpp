#include "tests/inprocess.h"

#include <algorithm>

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

std::vector<std::string> InScratchDirectory::entries(const fs::path& where) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(where)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
