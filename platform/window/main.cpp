// kelp-orbit: the program in a desktop window.
#include "app/main.h"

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

int main() {
  openDisplay();
  runKelpOrbit();
}
