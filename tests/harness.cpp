// Running the executables for the integration tests.
#include "tests/harness.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Wraps s in single quotes for the shell. A quote inside closes the string, adds an escaped quote
// and opens it again, so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q.append("'\\''");
    else q.push_back(c);
  }
  q.push_back('\'');
  return q;
}
}  // namespace

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelp-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return buf.data();
}

// commandLine goes to the shell as it stands, so callers quote its words. dir must be absolute,
// because the redirections are opened after the cd.
RunResult runCommand(const std::string& commandLine, const std::string& dir) {
  const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  const std::string line = "cd " + quote(dir) + " && " + commandLine + " >" + quote(outPath) + " 2>" +
                           quote(errPath) + " </dev/null";
  const int status = std::system(line.c_str());
  RunResult r;
  r.dir = dir;
  // A death by signal reads as the shell reports it: signal 6 gives 134.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) r.exitCode = 128 + WTERMSIG(status);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  // Removed once read, so that a listing of dir doesn't show them.
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return r;
}

RunResult runReplay(const std::string& script, const std::vector<std::string>& args, const std::string& dir) {
  const std::string where = dir.empty() ? makeTempDir() : dir;
  const std::string scriptPath = where + "/.script";
  {
    // The inner block closes the stream, so the whole script is on disk before the program starts.
    std::ofstream out(scriptPath, std::ios::binary);
    out << script;
  }
  std::string line = quote(KELP_REPLAY_EXE);
  for (const auto& a : args) line += " " + quote(a);
  line += " " + quote(scriptPath);
  RunResult r = runCommand(line, where);
  std::remove(scriptPath.c_str());
  return r;
}

// A file that can't be opened reads as empty, the same as one of no bytes.
std::vector<uint8_t> readBytes(const std::string& path) {
  const std::string s = slurp(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets callers compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// A press and a release, each followed by a poll. x is doubled in the script and y is not: (120,
// 41) becomes "mouse 240 41".
std::string clickAt(int x, int y, int button) {
  std::ostringstream s;
  s << "mouse " << 2 * x << " " << y << " " << button << "\npoll\nmouse " << 2 * x << " " << y << " 0\npoll\n";
  return s.str();
}
}  // namespace

std::string leftClickAt(int x, int y) { return clickAt(x, y, 1); }
std::string rightClickAt(int x, int y) { return clickAt(x, y, 2); }
