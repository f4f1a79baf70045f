// Folders a test works in: removed when the test passes, kept for a look when it fails.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh empty folder below $TMPDIR (/tmp when unset). While it exists every failure
// message names it; when it goes, it is removed with all it holds if the running test has
// not failed, and kept otherwise (the path is printed again then).
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::unique_ptr<testing::ScopedTrace> trace_;
};

// A folder that whoever holds it shares, gone with the last holder.
using SharedScratch = std::shared_ptr<const ScratchDir>;
inline SharedScratch makeSharedScratch() { return std::make_shared<const ScratchDir>(); }
