// Fuzzes the replay script parser with any text, and runs every script that parses as a
// whole session, its answers limited so that it ends soon.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/main.h"
#include "tests/fuzz/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!loadBoundedScript(script, &error)) {
    // The refusal names a line of the script.
    long lines = 1;
    for (char c : script) lines += c == '\n';
    require(error.rfind("line ", 0) == 0, "a refused script's message starts with its line");
    const long line = std::strtol(error.c_str() + 5, nullptr, 10);
    require(line >= 1 && line <= lines, "a refused script's message names one of its lines");
    return 0;
  }
  const ScratchWorkingDirectory scratch;
  runToEnd(runKelpOrbit);
  return 0;
}
