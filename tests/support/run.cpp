/*
 * Launches executables through the shell in a chosen folder and collects how they ended and what
 * they printed, with helpers to write and inspect files around a run. runReplay and
 * runCommandInScratch both go through runCommand, and a scratch folder made for the run moves into
 * the result, so its files outlive the call. Under root, asOrdinaryUser gives a command that drops
 * to nobody and uses a cached copy of the executable; that string is meant for runCommand with the
 * same folder.
 */
#include "tests/support/run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

// Nothing is special to the shell inside single quotes except the quote itself, so each one closes
// the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q.append("'\\''");
    else
      q.push_back(c);
  }
  q.push_back('\'');
  return q;
}

namespace {
const std::string Setpriv = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";

// A copy of the executable that nobody may run, in a folder of its own open to every user,
// made once for each executable and removed when the tests end: below $TMPDIR, or where that
// is closed to others (a private $TMPDIR), below /tmp. Empty when neither serves.
std::string copyForEveryone(const std::string& exe) {
  namespace fs = std::filesystem;
  // Keyed by the executable's path. A failed copy is stored too, as an empty string, and is not
  // tried again.
  static std::map<std::string, std::string> copies;
  static std::string folder;
  if (const auto known = copies.find(exe); known != copies.end()) return known->second;
  if (folder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    for (const std::string& base : {std::string(tmp && *tmp ? tmp : "/tmp"), std::string("/tmp")}) {
      std::string pattern = base + "/kelp-exe-XXXXXX";
      // mkdtemp replaces the X's in pattern itself, so from here on pattern is the real folder
      // name.
      if (!::mkdtemp(pattern.data())) continue;
      // mkdtemp creates the folder for its owner only; without this, nobody could not enter it.
      fs::permissions(pattern, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
      // Tested as nobody, because root passes where others are stopped; a closed folder anywhere
      // above makes it fail as well.
      if (std::system((Setpriv + "test -x " + shellQuoted(pattern) + " 2>/dev/null").c_str()) == 0) {
        folder = pattern;
        // Registered after the static folder string was constructed, so it runs before that string
        // is destroyed.
        std::atexit([] { std::filesystem::remove_all(folder); });
        break;
      }
      fs::remove(pattern);
    }
    if (folder.empty()) return "";
  }
  const std::string path = folder + "/" + fs::path(exe).filename().string();
  std::error_code failed;
  fs::copy_file(exe, path, failed);
  return copies[exe] = failed ? std::string() : path;
}
}  // namespace

std::string asOrdinaryUser(const std::string& exe, const std::string& dir) {
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  // Only root escapes file permissions; any other user can run the executable directly.
  if (::geteuid() != 0) return shellQuoted(exe);
  const std::string copy = copyForEveryone(exe);
  if (copy.empty()) return "";
  // The command runs in the folder (runCommand enters it first), so that user needs the
  // folder itself only, not the folders above it, which a private $TMPDIR closes.
  const std::string probe = "cd " + shellQuoted(dir) + " && " + Setpriv + "test -x " + shellQuoted(copy) +
                            " -a -w . -a -x . 2>/dev/null";
  return std::system(probe.c_str()) == 0 ? Setpriv + shellQuoted(copy) : "";
}

std::string replayAsOrdinaryUser(const std::string& dir) { return asOrdinaryUser(KELP_REPLAY_EXE, dir); }

RunResult runCommand(const std::string& commandLine, const std::string& dir) {
  const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  // Input comes from /dev/null, so a command that reads it gets end of file instead of waiting for
  // a terminal.
  const std::string line = "cd " + shellQuoted(dir) + " && " + commandLine + " >" + shellQuoted(outPath) +
                           " 2>" + shellQuoted(errPath) + " </dev/null";
  const int status = std::system(line.c_str());
  RunResult r;
  r.dir = dir;
  // system returns a wait status, not an exit code. Either branch can report a signal in the same
  // form, since a shell that outlives its killed child exits with 128 + signal itself: SIGKILL (9)
  // gives 137. If neither applies, exitCode stays -1.
  if (WIFEXITED(status))
    r.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    r.exitCode = 128 + WTERMSIG(status);
  r.out = readText(outPath);
  r.err = readText(errPath);
  // Taken away again so that a listing of the folder shows only what the run itself left.
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return r;
}

RunResult runCommandInScratch(const std::string& commandLine) {
  SharedScratch scratch = makeSharedScratch();
  RunResult r = runCommand(commandLine, scratch->path());
  r.scratch = std::move(scratch);
  return r;
}

RunResult runReplay(const std::string& script, const std::vector<std::string>& args, const std::string& dir) {
  // Null when the caller names a folder, which then stays the caller's to remove.
  SharedScratch scratch = dir.empty() ? makeSharedScratch() : nullptr;
  const std::string where = scratch ? scratch->path() : dir;
  const std::string scriptPath = where + "/.script";
  {
    std::ofstream out(scriptPath, std::ios::binary);
    out << script;
  }
  std::string line = shellQuoted(KELP_REPLAY_EXE);
  for (const auto& a : args) line += " " + shellQuoted(a);
  line += " " + shellQuoted(scriptPath);
  RunResult r = runCommand(line, where);
  std::remove(scriptPath.c_str());
  r.scratch = std::move(scratch);
  return r;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readBytes(const std::string& path) {
  const std::string s = readText(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// 0x1234 gives 34 12, and -1 gives FF FF.
std::vector<uint8_t> wordBytes(const std::vector<int>& words) {
  std::vector<uint8_t> bytes;
  for (const int w : words) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  }
  return bytes;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a dangling link still exists; a plain status would
  // follow it and find nothing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

bool writingIn(int pid, const std::string& dir) {
  std::error_code failed;
  // If the process is gone, the error code leaves an empty iteration and the answer is false.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), failed).string();
    // The slash keeps /tmp/a from matching a file in /tmp/ab.
    if (target.rfind(dir + "/", 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory iteration has no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}
