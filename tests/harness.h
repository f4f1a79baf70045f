// Runs the real executables on a script in a fresh working directory and collects what they leave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunResult {
  int exitCode = -1;  // the exit code, or 128 + signal
  std::string out;    // standard output
  std::string err;    // standard error
  std::string dir;    // the working directory of the run (kept until the test ends)
};

// A fresh empty directory below the system's temporary directory.
std::string makeTempDir();
// Runs kelp-orbit-replay [args...] SCRIPT with the script written to a file in dir
// (a fresh directory when dir is empty), dir as the working directory.
RunResult runReplay(const std::string& script, const std::vector<std::string>& args = {},
                    const std::string& dir = "");
// Runs any command line through the shell in dir; collects exit code, stdout and stderr.
RunResult runCommand(const std::string& commandLine, const std::string& dir);
// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);
// Writes bytes to a file.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The names in a directory (the working one by default), sorted.
std::vector<std::string> namesIn(const std::string& dir = ".");
// A dump's screen (first 64,000 bytes) pixel at 0-based column x, row y.
inline uint8_t dumpPixel(const std::vector<uint8_t>& dump, int x, int y) { return dump.at(y * 320 + x); }
// A script that clicks the left button at the 1-based pointer position (x, y): moves
// there, presses, releases, each answered by one poll.
std::string leftClickAt(int x, int y);
// The same with the right button.
std::string rightClickAt(int x, int y);
