// The one catch-all of the programs' mains.
#include "platform/mainguard.h"

#include <cstdio>
#include <exception>

// Calls run inside a try block: a std::exception is caught by reference, keeping its own what(),
// and anything else thrown gets a fixed text.
int runTellingFailures(const char* program, int (*run)(int argc, char** argv), int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: an unknown failure\n", program);
  }
  return 1;
}
