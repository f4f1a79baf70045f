// The one file writer: what each kind of target becomes, names of any length, files with
// and without a name while written, stale temporaries and numbered names claimed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/filewriter.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

const Bytes Fresh = {'n', 'e', 'w'};
const Bytes Old = {'o', 'l', 'd'};

// Both ways a file is written: unnamed until complete, and under a temporary name from the
// start as where the file system has no unnamed files.
constexpr bool Ways[] = {true, false};

bool write(const std::string& path, bool unnamed, FileFault& fault, const Bytes& bytes = Fresh) {
  AtomicFile file;
  file.unnamed = unnamed;
  if (!beginFile(file, path, fault)) return false;
  putBytes(file, bytes.data(), bytes.size());
  return finishFile(file, fault);
}

mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs f in a child process (as the user nobody, whom permissions bind even when the tests
// run as root, when asked); f's answer is the child's exit code. -1 when the child could not
// become nobody. The child starts in `dir` when one is given, entered before it becomes
// nobody: names relative to it then reach the folder even inside a private TMPDIR (mode
// 0700), which nobody could not pass through.
template <class F>
int inChild(F f, bool asNobody = false, const std::string& dir = "") {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(254);
    if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(255);
    ::_exit(f());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Every kind of thing a name can stand for, written to both ways: what becomes of it, and
// that nothing else is left in either folder involved.
TEST(FileWriter, WhatEachKindOfTargetBecomes) {
  const std::string longName = std::string(251, 'n') + ".png";  // 255 characters
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string name;                             // written to, in the scratch folder
    std::function<void(const ScratchDir&)> make;  // what is there before
    const char* reason;                           // "" when it is written
    std::string file;                             // where the new bytes are then
    Names names, subNames;                        // the folder's and sub's names afterwards
  };
  auto old = [](const char* name) { return [name](const ScratchDir& s) { writeBytes(s / name, Old); }; };
  auto linked = [](const char* to, const char* from) {
    return [to, from](const ScratchDir& s) { fs::create_symlink(to, s / from); };
  };
  const Case cases[] = {
      {"nothing there", "A.SET", [](const ScratchDir&) {}, "", "A.SET", {"A.SET"}, {}},
      {"a file", "A.SET", old("A.SET"), "", "A.SET", {"A.SET"}, {}},
      {"a name of 255 characters", longName, [](const ScratchDir&) {}, "", longName, {longName}, {}},
      {"a file of 255 characters", longName, old(longName.c_str()), "", longName, {longName}, {}},
      {"a link to a file in another folder", "L.SET",
       [](const ScratchDir& s) {
         fs::create_directory(s / "sub");
         writeBytes(s / "sub/REAL.SET", Old);
         fs::create_symlink("sub/REAL.SET", s / "L.SET");
       },
       "", "sub/REAL.SET", {"L.SET", "sub"}, {"REAL.SET"}},
      {"a link to a link to nothing yet", "L.SET",
       [](const ScratchDir& s) {
         fs::create_directory(s / "sub");
         fs::create_symlink("NEW.SET", s / "sub/L2.SET");
         fs::create_symlink(s / "sub/L2.SET", s / "L.SET");
       },
       "", "sub/NEW.SET", {"L.SET", "sub"}, {"L2.SET", "NEW.SET"}},
      {"a directory", "D.SET", [](const ScratchDir& s) { fs::create_directory(s / "D.SET"); },
       "it is a directory", "", {"D.SET"}, {}},
      {"a FIFO", "F.SET", [](const ScratchDir& s) { ::mkfifo((s / "F.SET").c_str(), 0666); }, "it is a FIFO",
       "", {"F.SET"}, {}},
      {"a link to a device", "Z.SET", linked("/dev/zero", "Z.SET"), "it is a device", "", {"Z.SET"}, {}},
      {"links that go round", "R.SET",
       [&](const ScratchDir& s) { linked("S.SET", "R.SET")(s), linked("R.SET", "S.SET")(s); },
       "Too many levels of symbolic links", "", {"R.SET", "S.SET"}, {}},
      {"a name inside a file", "OLD.SET/A.SET", old("OLD.SET"), "Not a directory", "", {"OLD.SET"}, {}},
  };
  const mode_t mask = ::umask(027);
  for (const bool unnamed : Ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", named"));
      const ScratchDir scratch;
      c.make(scratch);
      const bool replacing = !c.file.empty() && exists(scratch / c.file);
      if (replacing) fs::permissions(scratch / c.file, fs::perms(0604));
      FileFault fault;
      const bool written = write(scratch / c.name, unnamed, fault);
      EXPECT_EQ(written, c.file != "") << fault.reason;
      EXPECT_EQ(fault.reason, c.reason);
      if (written) {
        EXPECT_EQ(readBytes(scratch / c.file), Fresh);
        // A replaced file keeps its permissions; a new one has 0666 less the umask.
        EXPECT_EQ(permissionsOf(scratch / c.file), replacing ? 0604u : 0640u);
      }
      EXPECT_EQ(namesIn(scratch.path()), c.names);
      if (!c.subNames.empty()) {
        EXPECT_EQ(namesIn(scratch / "sub"), c.subNames);
      }
    }
  }
  ::umask(mask);
}

// The user may not write the file, or not the folder: refused with the system's reason, the
// old file as it was.
TEST(FileWriter, WhatTheUserMayNotWriteIsRefused) {
  for (const bool unnamed : Ways) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const ScratchDir scratch;
    fs::permissions(scratch.path(), fs::perms::all);
    writeBytes(scratch / "RO.SET", Old);
    fs::permissions(scratch / "RO.SET", fs::perms(0444));
    fs::create_directory(scratch / "closed");
    fs::permissions(scratch / "closed", fs::perms(0555));
    struct Case {
      std::string name;
      FileFault::Step step;
    } cases[] = {{"RO.SET", FileFault::Step::Permission}, {"closed/A.SET", FileFault::Step::Create}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const int answer = inChild(
          [&] {
            FileFault fault;
            if (write(c.name, unnamed, fault)) return 1;
            if (fault.step != c.step) return 2;
            return fault.reason == "Permission denied" ? 0 : 3;
          },
          true, scratch.path());
      if (answer < 0) GTEST_SKIP() << "no user nobody to run as";
      EXPECT_EQ(answer, 0);
    }
    EXPECT_EQ(readBytes(scratch / "RO.SET"), Old);
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"RO.SET", "closed"}));
    EXPECT_TRUE(fs::is_empty(scratch / "closed"));
  }
}

// A link that another user left in a folder everyone may write (/tmp) is not followed, as the
// system does not follow it: a save through it could land anywhere that user chose.
TEST(FileWriter, ALinkPlantedInASharedFolderIsNotFollowed) {
  const ScratchDir scratch;
  fs::create_directory(scratch / "shared");
  fs::permissions(scratch / "shared", fs::perms(01777));
  writeBytes(scratch / "MINE.SET", Old);
  fs::create_symlink(scratch / "MINE.SET", scratch / "shared/L.SET");
  if (::geteuid() != 0 || ::lchown((scratch / "shared/L.SET").c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "only root can give a link to another user";
  for (const bool unnamed : Ways) {
    FileFault fault;
    EXPECT_FALSE(write(scratch / "shared/L.SET", unnamed, fault));
    EXPECT_EQ(fault.reason, "Permission denied");
  }
  EXPECT_EQ(readBytes(scratch / "MINE.SET"), Old);
  EXPECT_EQ(namesIn(scratch / "shared"), std::vector<std::string>{"L.SET"});
  // The folder's owner's link, or one's own, is followed.
  ASSERT_EQ(::lchown((scratch / "shared/L.SET").c_str(), 0, 0), 0);
  FileFault fault;
  EXPECT_TRUE(write(scratch / "shared/L.SET", true, fault)) << fault.reason;
  EXPECT_EQ(readBytes(scratch / "MINE.SET"), Fresh);
}

// A write that fails (here: a size limit) loses nothing and leaves nothing, and does not end
// the program.
TEST(FileWriter, AFailedWriteKeepsTheOldFile) {
  for (const bool unnamed : Ways) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const ScratchDir scratch;
    writeBytes(scratch / "A.SET", Old);
    const int answer = inChild([&] {
      rlimit limit{100, 100};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      FileFault fault;
      if (write(scratch / "A.SET", unnamed, fault, Bytes(1000, 7))) return 1;
      return fault.step == FileFault::Step::Write && fault.error == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(readBytes(scratch / "A.SET"), Old);
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"A.SET"});
  }
}

// A temporary that a killed process left is removed by the next save beside it; one of a
// process still running stays.
TEST(FileWriter, ATemporaryOfADeadProcessGoesWithTheNextSave) {
  const ScratchDir scratch;
  auto startAndStop = [&](bool wait) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      AtomicFile file;
      file.unnamed = false;
      FileFault fault;
      beginFile(file, scratch / "A.SET", fault);
      putBytes(file, Fresh.data(), Fresh.size());
      if (wait) ::pause();
      ::raise(SIGKILL);
    }
    return pid;
  };
  // Still running (and killed at the end whatever happens), then one killed at once.
  struct Running {
    pid_t pid;
    ~Running() { ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0); }
  } running{startAndStop(true)};
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (namesIn(scratch.path()).empty() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ::waitpid(startAndStop(false), nullptr, 0);
  const std::vector<std::string> left = namesIn(scratch.path());
  ASSERT_EQ(left.size(), 2u);
  for (const std::string& name : left) EXPECT_LE(name.size(), 29u) << name;
  FileFault fault;
  ASSERT_TRUE(write(scratch / "B.SET", true, fault)) << fault.reason;
  const std::vector<std::string> after = namesIn(scratch.path());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1], "B.SET");
  ::kill(running.pid, SIGKILL), ::waitpid(running.pid, nullptr, 0);
  ASSERT_TRUE(write(scratch / "B.SET", true, fault)) << fault.reason;
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"B.SET"});
}

// Numbered names: the first free one, never a file replaced, never an empty file claimed.
TEST(FileWriter, ANewNameIsClaimedOnlyWhenTheFileIsComplete) {
  for (const bool unnamed : Ways) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    const ScratchDir scratch;
    writeBytes(scratch / "N1", Old);
    fs::create_directory(scratch / "N3");
    auto nameOf = [&](int n) { return scratch / ("N" + std::to_string(n)); };
    std::vector<std::string> chosen;
    for (int i = 0; i < 3; ++i) {
      AtomicFile file;
      file.unnamed = unnamed;
      FileFault fault;
      ASSERT_TRUE(beginNewFile(file, scratch.path(), fault)) << fault.reason;
      putBytes(file, Fresh.data(), Fresh.size());
      // Nothing has a new name while the bytes are being written.
      EXPECT_EQ(namesIn(scratch.path()).size(), 2 + chosen.size() + (unnamed ? 0 : 1));
      std::string name;
      const bool named = finishFileAsNew(file, nameOf, 4, name, fault);
      if (i < 2) {
        ASSERT_TRUE(named) << fault.reason;
        chosen.push_back(name);
      } else {
        EXPECT_FALSE(named);
        EXPECT_EQ(fault.error, EEXIST);
      }
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{nameOf(2), nameOf(4)}));
    EXPECT_EQ(readBytes(nameOf(1)), Old);
    EXPECT_EQ(readBytes(nameOf(2)), Fresh);
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"N1", "N2", "N3", "N4"}));
  }
}
