/*
 * Compares a test's output with its stored golden bytes, or replaces the stored files when the
 * environment asks for it. expectGolden picks the file by name and size, then either writes
 * through a temporary file and skips the test, or loads the golden bytes and returns silently when
 * they are equal. On a difference it saves the actual output and reports one failure, which lists
 * where the first bytes differ if the sizes match.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "platform/png.h"
#include "tests/support/dump.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {
std::string goldenPath(const std::string& name, const std::string& suffix) {
  return std::string(KELP_TESTS_DIR) + "/golden/" + name + suffix;
}

bool writePicture(const std::string& path, const std::vector<uint8_t>& dump) {
  return writePalettedPng(path.c_str(), dump.data(), dump.data() + 64000);
}

// Where the first bytes that differ lie, one a line.
std::string firstDifferences(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& golden,
                             int* differing) {
  std::ostringstream first;
  *differing = 0;
  const bool dump = golden.size() == DumpBytes;
  // Indexes actual by golden's length, so the caller must have found the sizes equal.
  for (size_t i = 0; i < golden.size(); ++i) {
    if (actual[i] == golden[i]) continue;
    // Counting goes on after ten listed places, so the total stays complete: 25 differences give
    // 10 lines and a count of 25.
    if (++*differing > 10) continue;
    if (dump && i >= 64000)
      first << "\n  palette byte " << i - 64000;
    else if (dump)
      first << "\n  column " << i % 320 << ", row " << i / 320;
    else
      first << "\n  byte " << i;
    // Without the casts the stream would print the bytes as characters, not numbers.
    first << ": " << int(actual[i]) << " instead of " << int(golden[i]);
  }
  return first.str();
}
// The file that holds NAME: NAME.bin where there is one, else a screen's NAME.png.
std::string goldenFile(const std::string& name, bool screen) {
  const std::string bin = goldenPath(name, ".bin");
  // An existing .bin wins, even for a screen; a new screen gets only a PNG.
  return screen && !exists(bin) ? goldenPath(name, ".png") : bin;
}

// Puts a new golden file in place in one step: tests running side by side may be reading it.
bool replaceGolden(const std::string& path, const std::function<bool(const std::string&)>& write) {
  // The process id keeps parallel test processes from sharing a temporary name, and staying in the
  // target's directory lets rename replace the old file in one step.
  const std::string fresh = path + ".new-" + std::to_string(getpid());
  const bool ok = write(fresh) && std::rename(fresh.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(fresh.c_str());
  return ok;
}
}  // namespace

bool updatingGoldenFiles() {
  const char* update = std::getenv("KELP_UPDATE_GOLDEN");
  return update != nullptr && std::strcmp(update, "1") == 0;
}

std::vector<uint8_t> goldenBytes(const std::string& name) {
  const std::string bin = goldenPath(name, ".bin");
  return exists(bin) ? readBytes(bin) : dumpOfPng(goldenPath(name, ".png"));
}

void expectGolden(const std::string& name, const std::vector<uint8_t>& actual) {
  const bool screen = actual.size() == DumpBytes;
  const std::string file = goldenFile(name, screen);
  const bool picture = file.ends_with(".png");
  if (updatingGoldenFiles()) {
    if (!picture) {
      EXPECT_TRUE(replaceGolden(file, [&](const std::string& path) {
        writeBytes(path, actual);
        // writeBytes returns nothing, so reading the file back is what catches a failed write
        // before the rename.
        return readBytes(path) == actual;
      })) << file;
    }
    if (screen) {
      EXPECT_TRUE(replaceGolden(goldenPath(name, ".png"), [&](const std::string& path) {
        return writePicture(path, actual);
      })) << goldenPath(name, ".png");
    }
    // GTEST_SKIP returns from this function, so a rewriting run does not reach the comparison
    // below.
    GTEST_SKIP() << "rewrote " << file << (screen && !picture ? " and its PNG" : "")
                 << "; look at the picture before committing";
  }
  const std::vector<uint8_t> golden = goldenBytes(name);
  if (actual == golden) return;

  const ScratchDir kept;
  writeBytes(kept / (name + "-actual.bin"), actual);
  std::ostringstream m;
  if (golden.size() != actual.size()) {
    m << file << " holds " << golden.size() << " bytes where " << actual.size()
      << " were made (missing, unreadable or of the wrong size)";
  } else {
    int differing = 0;
    const std::string first = firstDifferences(actual, golden, &differing);
    m << differing << " bytes differ from " << file << first;
  }
  m << "\nthe actual output is in " << kept.path() << "/" << name << "-actual.bin";
  if (screen && writePicture(kept / (name + "-actual.png"), actual))
    m << ", drawn in " << kept / (name + "-actual.png");
  m << "; once a person has checked the new picture, KELP_UPDATE_GOLDEN=1 accepts it";
  ADD_FAILURE() << m.str();
}
