// What the fuzz targets share: a scratch working directory, and runs of the program on the
// replay backend that end however the input makes them end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/replay/replay.h"

// Every fuzzer's LLVMFuzzerInitialize (in session.cpp) makes the scratch directory.
//
// Makes a fresh directory below TMPDIR for the files the program and its scripts write,
// removed again at a normal exit.
void makeScratchDirectory();
// While one lives, the working directory is the scratch directory, so that each input's
// files land there; at its end the directory is emptied, so that the next input starts
// from an empty one, and the fuzzer's own working directory is back (its corpus and
// artifact paths may be relative). A crash leaves the files of the input that made it.
class ScratchWorkingDirectory {
 public:
  ScratchWorkingDirectory();
  ~ScratchWorkingDirectory();
  ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
  ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

 private:
  std::filesystem::path home_;
};
// Loads the script and, when it parses, confines its files to the scratch directory and
// limits its answers, so that no input writes elsewhere or runs long. Otherwise false,
// with the parser's message in error.
bool loadBoundedScript(const std::string& script, std::string* error);
// Runs the program (or part of it) until the replay ends it, and gives back the heap blocks
// still held then. Answers how the run ended; ProgramExit when run returns.
ReplayEnd runToEnd(void (*run)());
// Stops the fuzzer with a report when a property of the program does not hold.
void require(bool holds, const char* what);
// Each line of the bytes (a last one without its line end too) after those in args.
void appendLines(const uint8_t* data, size_t size, std::vector<std::string>& args);
// The C argument vector of args, ending in a null pointer; valid while args is unchanged.
std::vector<char*> argvOf(std::vector<std::string>& args);
