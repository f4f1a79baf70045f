// The file services: whole files replaced all or nothing, the existence test, the size,
// and names that cannot leave the working directory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "tests/support/inprocess.h"
#include "tests/support/run.h"

namespace fs = std::filesystem;

namespace {
class FileServices : public InScratchDirectory {};

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 31);
  return v;
}

// Lowers the file size limit for the length of one scope (root is bound by it too).
struct FileSizeLimit {
  rlimit saved{};
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};
}  // namespace

TEST_F(FileServices, WriteCreatesAndReplacesWithExactlyTheBytes) {
  const auto first = pattern(2157, 3), second = pattern(26, 9);
  writeWholeFile("A.PCX", first.data(), first.size());
  EXPECT_EQ(readBytes("A.PCX"), first);
  writeWholeFile("A.PCX", second.data(), second.size());
  EXPECT_EQ(readBytes("A.PCX"), second);
  writeWholeFile("EMPTY.SET", nullptr, 0);
  EXPECT_EQ(fileSizeOf("EMPTY.SET"), 0);
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"A.PCX", "EMPTY.SET"}));
  // Created like any file of the user's: readable and writable, not the temporary's 0600.
  EXPECT_NE(fs::status("A.PCX").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status("A.PCX").permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(FileServices, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporary) {
  const auto old = pattern(26, 1), fresh = pattern(5000, 2);
  writeWholeFile("KEEP.PCX", old.data(), old.size());
  ReplayStop s(ReplayEnd::ProgramExit, -1, "");
  {
    const FileSizeLimit limit(1000);  // the write stops after 1000 of the 5000 bytes
    s = stopOf([&] { writeWholeFile("KEEP.PCX", fresh.data(), fresh.size()); });
  }
  EXPECT_EQ(s.kind, ReplayEnd::RunTimeError);
  EXPECT_EQ(s.exitCode, ErrorDiskWrite);
  EXPECT_NE(s.message.find("KEEP.PCX"), std::string::npos) << s.message;
  EXPECT_EQ(readBytes("KEEP.PCX"), old);
  EXPECT_EQ(namesIn(), std::vector<std::string>{"KEEP.PCX"});
}

TEST_F(FileServices, AReplaceThatCannotHappenLeavesNoTemporary) {
  // A directory of that name cannot be replaced by a file: the rename fails.
  fs::create_directory("DIR.SET");
  const auto bytes = pattern(26, 4);
  const ReplayStop s = stopOf([&] { writeWholeFile("DIR.SET", bytes.data(), bytes.size()); });
  EXPECT_EQ(s.kind, ReplayEnd::RunTimeError);
  EXPECT_EQ(s.exitCode, ErrorFileCreate);
  EXPECT_EQ(namesIn(), std::vector<std::string>{"DIR.SET"});
  EXPECT_TRUE(fs::is_empty("DIR.SET"));
}

// A file exists when its name does, whatever stands under it; only a regular file can be
// read or written. Looking never opens anything, so a FIFO cannot make it wait.
TEST_F(FileServices, TheStatusOfANameWithoutOpeningIt) {
  writeBytes("THERE.SET", {1, 2});
  fs::create_directory("DIR.SET");
  ASSERT_EQ(::mkfifo("FIFO.SET", 0666), 0);
  fs::create_symlink("NOWHERE", "LINK.SET");
  struct Case {
    const char* name;
    bool named, readable, writable;
  };
  const Case cases[] = {
      {"THERE.SET", true, true, true},  {"MISSING.SET", false, false, false}, {"DIR.SET", true, false, false},
      {"FIFO.SET", true, false, false}, {"LINK.SET", true, false, false},     {"", false, false, false},
      {"..", true, false, false},
  };
  for (const Case& c : cases) {
    const FileStatus s = fileStatusOf(c.name);
    EXPECT_EQ(s.named, c.named) << c.name;
    EXPECT_EQ(s.readable, c.readable) << c.name;
    EXPECT_EQ(s.writable, c.writable) << c.name;
  }
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"DIR.SET", "FIFO.SET", "LINK.SET", "THERE.SET"}));
}

// A FIFO by the name is no file: each service refuses it at once, and it stays as it was.
TEST_F(FileServices, AFifoIsNeitherReadNorReplacedNorWaitedFor) {
  ASSERT_EQ(::mkfifo("F.SET", 0666), 0);
  uint8_t buffer[26] = {};
  const ReplayStop size = stopOf([] { fileSizeOf("F.SET"); });
  const ReplayStop read = stopOf([&] { readWholeFile("F.SET", buffer, sizeof buffer); });
  const ReplayStop write = stopOf([&] { writeWholeFile("F.SET", buffer, sizeof buffer); });
  EXPECT_EQ(size.exitCode, ErrorDiskRead);
  EXPECT_EQ(read.exitCode, ErrorDiskRead);
  EXPECT_EQ(write.exitCode, ErrorFileCreate);
  EXPECT_EQ(write.message, "Runtime error 102: cannot replace F.SET: not a regular file");
  EXPECT_TRUE(fs::is_fifo("F.SET"));
  EXPECT_EQ(namesIn(), std::vector<std::string>{"F.SET"});
}

// A replaced file keeps the permissions it had; a new one gets those of any new file.
TEST_F(FileServices, AReplacedFileKeepsItsPermissions) {
  const auto bytes = pattern(26, 7);
  writeBytes("KEPT.SET", {1});
  fs::permissions("KEPT.SET", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  writeWholeFile("KEPT.SET", bytes.data(), bytes.size());
  EXPECT_EQ(readBytes("KEPT.SET"), bytes);
  EXPECT_EQ(fs::status("KEPT.SET").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(FileServices, SizesAndReadsAndWhatTheirFailuresReport) {
  const auto bytes = pattern(30, 5);
  writeBytes("F.SET", bytes);
  EXPECT_EQ(fileSizeOf("F.SET"), 30);
  uint8_t buffer[26] = {};
  EXPECT_EQ(readWholeFile("F.SET", buffer, sizeof buffer), 26u);
  EXPECT_TRUE(std::equal(buffer, buffer + 26, bytes.begin()));
  uint8_t big[64] = {};
  EXPECT_EQ(readWholeFile("F.SET", big, sizeof big), 30u);

  const ReplayStop missing = stopOf([] { fileSizeOf("NONE.SET"); });
  EXPECT_EQ(missing.exitCode, ErrorFileNotFound);
  EXPECT_NE(missing.message.find("NONE.SET"), std::string::npos) << missing.message;
  fs::create_directory("D.SET");
  EXPECT_EQ(stopOf([&] { readWholeFile("D.SET", big, sizeof big); }).exitCode, ErrorDiskRead);
}

TEST_F(FileServices, NoNameReachesAnotherDirectory) {
  // The program's names never hold a separator; were one handed in, it stays a character.
  fs::create_directory("SUB");
  const auto bytes = pattern(4, 6);
  writeWholeFile("SUB/X.SET", bytes.data(), bytes.size());
  EXPECT_TRUE(fs::is_empty("SUB"));
  EXPECT_EQ(readBytes("SUB_X.SET"), bytes);
  EXPECT_TRUE(fileStatusOf("SUB/X.SET").readable);
  EXPECT_EQ(fileSizeOf("SUB/X.SET"), 4);
  EXPECT_EQ(stopOf([&] { writeWholeFile("..", bytes.data(), bytes.size()); }).exitCode, ErrorFileCreate);
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"SUB", "SUB_X.SET"}));
}
