// kelp-orbit: the program in a desktop window.
#include "app/main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/window/options.h"
#include "platform/window/record.h"
#include "platform/window/window.h"

int main(int argc, char** argv) {
  WindowOptions options;
  std::string problem;
  switch (parseWindowOptions(argc, argv, options, problem)) {
    case CommandLineAction::Invalid:
      std::fprintf(stderr, "kelp-orbit: %s\n%s", problem.c_str(), UsageText);
      return 2;
    case CommandLineAction::Help:
      std::fputs(HelpText, stdout);
      return 0;
    case CommandLineAction::Version:
      std::puts(VersionText);
      return 0;
    case CommandLineAction::Run:
      break;
  }
  Window.startScale = options.scale;
  Window.startFullscreen = options.fullscreen;
  // A script that cannot be written is a fault of the command line: reported before any window.
  errno = 0;
  if (options.recordPath && !startRecording(options.recordPath)) {
    const int cause = errno;
    std::fprintf(stderr, "kelp-orbit: cannot write %s: %s\n", options.recordPath,
                 cause ? std::strerror(cause) : "the file cannot be created");
    return 1;
  }
  openDisplay();
  runKelpOrbit();
}
