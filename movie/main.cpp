// kelp-orbit-movie: zoom movies from views, encoded by FFmpeg's libraries.
#include "movie/command.h"
#include "platform/mainguard.h"

// What the command does not answer itself still ends in one line, never in an abort.
int main(int argc, char** argv) { return runTellingFailures("kelp-orbit-movie", movieCommand, argc, argv); }
