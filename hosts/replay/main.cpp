// kelp-orbit-replay [--no-mouse] SCRIPT: the program run headless on a script (format: replay.h).
#include "app/main.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "hosts/replay/optiontable.h"
#include "hosts/replay/replay.h"
#include "platform/mainguard.h"
#include "platform/printable.h"

namespace {
constexpr const char* Usage =
    "usage: kelp-orbit-replay [--no-mouse] SCRIPT   (SCRIPT a file, or - for standard input)\n"
    "       kelp-orbit-replay -h | --help | -V | --version";

int usageError(const char* why) {
  std::fprintf(stderr, "kelp-orbit-replay: %s\n%s\n", printableText(why).c_str(), Usage);
  return 2;
}

// The whole script, or false with the reason in why. Only so much is read as a script may
// hold, so an endless input (a device, a pipe that never closes) ends in a refusal too.
bool readScript(const char* path, std::string* text, std::string* why) {
  const bool standardInput = std::strcmp(path, "-") == 0;
  const int fd = standardInput ? 0 : ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *why = std::strerror(errno), false;
  const auto fail = [&](std::string reason) {
    if (!standardInput) ::close(fd);
    *why = std::move(reason);
    return false;
  };
  const std::string tooLong =
      "longer than " + std::to_string(MaxScriptBytes) + " bytes, the most a script may hold";
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail(std::strerror(EISDIR));
  if (S_ISREG(info.st_mode)) {
    if (static_cast<unsigned long long>(info.st_size) > MaxScriptBytes) return fail(tooLong);
    text->reserve(static_cast<size_t>(info.st_size));
  }
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) break;
    if (text->size() + static_cast<size_t>(n) > MaxScriptBytes) return fail(tooLong);
    text->append(chunk, static_cast<size_t>(n));
  }
  if (!standardInput) ::close(fd);
  return true;
}

int run(int argc, char** argv) {
  bool noMouse = false;
  const char* scriptPath = nullptr;
  // An argument is the option of a row when it is the row's long or short name.
  const auto is = [](const char* arg, std::string_view name) {
    const OptionRow& row = rowOf(ReplayOptionTable, name);
    return arg == longNameOf(row) || (!shortNameOf(row).empty() && arg == shortNameOf(row));
  };
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (is(arg, "--help")) {
      std::puts(Usage);
      return 0;
    }
    if (is(arg, "--version")) {
      std::puts("kelp-orbit-replay " KELP_VERSION);
      return 0;
    }
    if (is(arg, "--no-mouse")) {
      noMouse = true;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      return usageError((std::string("unknown option ") + arg).c_str());
    } else if (scriptPath != nullptr) {
      return usageError("one script only");
    } else {
      scriptPath = arg;
    }
  }
  if (scriptPath == nullptr) return usageError("no script given");

  // The whole script is checked before the program starts, so a bad line changes nothing.
  {
    std::string text, why;
    if (!readScript(scriptPath, &text, &why)) {
      std::fprintf(stderr, "replay: cannot read %s: %s\n", printableText(scriptPath).c_str(), why.c_str());
      return 2;
    }
    if (!replayLoadScript(text, &why)) {
      // The reason quotes the script's line: a terminal is shown it as text.
      std::fprintf(stderr, "replay: %s\n", printableText(why).c_str());
      return 2;
    }
  }
  replaySetMouseDriverPresent(!noMouse);
  try {
    runKelpOrbit();
  } catch (const ReplayStop& stop) {
    std::fflush(stdout);
    if (!stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
    return stop.exitCode;
  }
}
}  // namespace

int main(int argc, char** argv) { return runTellingFailures("kelp-orbit-replay", run, argc, argv); }
