/*
 * Creates a uniquely named folder on construction and, on destruction, removes it or keeps it
 * according to the running test's result at that moment. The trace member attaches the path to
 * failures recorded in between.
 */
#include "tests/support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelp-test-XXXXXX";
  // mkdtemp writes the final name into its argument, so it gets a writable, terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = buf.data();
  trace_ = std::make_unique<testing::ScopedTrace>(__FILE__, __LINE__,
                                                  "the test works in " + path_ + ", kept when it fails");
}

ScratchDir::~ScratchDir() {
  trace_.reset();
  if (testing::Test::HasFailure()) {
    std::printf("kept for a look: %s\n", path_.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
