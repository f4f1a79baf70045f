// kelp-orbit-render: a still of any view at any size.
#include <cstdio>
#include <exception>

#include "render/render.h"

int main(int argc, char** argv) {
  // What the command does not answer itself still ends in one line, never in an abort.
  try {
    return renderCommand(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelp-orbit-render: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kelp-orbit-render: an unexpected error\n");
  }
  return 1;
}
