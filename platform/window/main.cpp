// kelp-orbit: the program in a desktop window.
#include "app/main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/window/options.h"
#include "platform/window/record.h"
#include "platform/window/window.h"

#if KELP_CHECKED
// The display libraries keep allocations to the end of the process (D-Bus connections,
// X11 and GL state); they are not ours to free, so the leak checker leaves them out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2\nleak:libGLX\nleak:libEGL\n"
         "leak:libGL.so\nleak:_dri.so\nleak:libglapi\nleak:libwayland\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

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
