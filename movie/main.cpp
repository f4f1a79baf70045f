// kelp-orbit-movie: zoom movies from views, encoded by FFmpeg's libraries.
#include "movie/command.h"
#include "platform/mainguard.h"

#if KELP_CHECKED
// libx264 keeps what it allocated for an encoder it refused to open (a size past its limits);
// that is not ours to free, so the leak checker leaves it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx264.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

// What the command does not answer itself still ends in one line, never in an abort.
int main(int argc, char** argv) { return runTellingFailures("kelp-orbit-movie", movieCommand, argc, argv); }
