// kelp-orbit-render: a still of any view at any size.
#include "platform/mainguard.h"
#include "render/command.h"

// What the command does not answer itself still ends in one line, never in an abort.
int main(int argc, char** argv) { return runTellingFailures("kelp-orbit-render", renderCommand, argc, argv); }
