// Running the real executables in a folder of their own, and the files they leave there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

struct RunResult {
  int exitCode = -1;        // the exit code, or 128 + signal
  std::string out;          // standard output
  std::string err;          // standard error
  std::string dir;          // the working directory of the run
  SharedScratch scratch{};  // the folder made for the run, when it was: it lasts as long as this
};

// Runs any command line through the shell in dir; collects exit code, stdout and stderr.
RunResult runCommand(const std::string& commandLine, const std::string& dir);
// The same in a fresh folder that the result keeps (see RunResult::scratch).
RunResult runCommandInScratch(const std::string& commandLine);
// Runs kelp-orbit-replay [args...] SCRIPT with the script written to a file in dir (a fresh
// folder, kept by the result, when dir is empty), dir as the working directory.
RunResult runReplay(const std::string& script, const std::vector<std::string>& args = {},
                    const std::string& dir = "");
// A word for the shell: in single quotes, any single quote escaped.
std::string shellQuoted(const std::string& s);

// The command that runs kelp-orbit-replay as an ordinary user, whom file permissions bind
// (the tests may run as root, whom they do not): under root "setpriv ... " to nobody and a
// copy of the executable that nobody can reach (the build folder may be closed to others),
// else the executable itself. The folder is opened to that user, and the command, run in the
// folder, names its files relative to it. Empty when no folder open to that user can hold
// the copy: the caller skips.
std::string replayAsOrdinaryUser(const std::string& dir);
// The same for any executable of the build.
std::string asOrdinaryUser(const std::string& exe, const std::string& dir);

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);
// The text of a file; empty when it cannot be read.
std::string readText(const std::string& path);
// 16-bit words, each low byte first, as a parameter file holds them (values wrap to 16 bits).
std::vector<uint8_t> wordBytes(const std::vector<int>& words);
// Writes bytes to a file.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Whether anything of that name is there (a link counts, even one that leads nowhere).
bool exists(const std::string& path);
// The names in a directory (the working one by default), sorted.
std::vector<std::string> namesIn(const std::string& dir = ".");
// Whether the process has a file open in dir (one it is writing, named or not).
bool writingIn(int pid, const std::string& dir);
