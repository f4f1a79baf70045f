// kelp-orbit-replay [--no-mouse] SCRIPT: the program run headless on a script (format: replay.h).
#include "app/main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/replay/replay.h"

namespace {
// Reads the command line, loads the whole script, has replayLoadScript check it and only then runs
// the program. Faults in the arguments, the reading or the script exit with 2; during the run, a
// ReplayStop exception carries the exit code and message out of runKelpOrbit.
constexpr const char* Usage =
    "usage: kelp-orbit-replay [--no-mouse] SCRIPT   (SCRIPT a file, or - for standard input)";

int usageError(const char* why) {
  std::fprintf(stderr, "kelp-orbit-replay: %s\n%s\n", why, Usage);
  return 2;
}

bool readScript(const char* path, std::string* text) {
  if (std::strcmp(path, "-") == 0) {
    std::ostringstream all;
    all << std::cin.rdbuf();
    *text = all.str();
    // Empty input sets the fail bit on all, not the bad bit on std::cin, so it counts as an empty
    // script that was read.
    return !std::cin.bad();
  }
  // Binary mode hands the script's line ends on unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
}  // namespace

int main(int argc, char** argv) {
  bool noMouse = false;
  const char* scriptPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::puts(Usage);
      return 0;
    }
    if (std::strcmp(arg, "--no-mouse") == 0) {
      noMouse = true;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      // A lone "-" does not get here, as its second character is the terminator; it becomes the
      // script path and means standard input.
      return usageError((std::string("unknown option ") + arg).c_str());
    } else if (scriptPath != nullptr) {
      return usageError("one script only");
    } else {
      scriptPath = arg;
    }
  }
  if (scriptPath == nullptr) return usageError("no script given");

  std::string text;
  if (!readScript(scriptPath, &text)) {
    std::fprintf(stderr, "replay: cannot read %s: %s\n", scriptPath, std::strerror(errno));
    return 2;
  }
  // The whole script is checked before the program starts, so a bad line changes nothing.
  std::string error;
  if (!replayLoadScript(text, &error)) {
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return 2;
  }
  replaySetMouseDriverPresent(!noMouse);
  try {
    runKelpOrbit();
  } catch (const ReplayStop& stop) {
    // Flushed first so the program's output precedes the message.
    std::fflush(stdout);
    if (!stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
    return stop.exitCode;
  }
}
