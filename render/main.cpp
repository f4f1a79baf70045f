// kelp-orbit-render: a still of any view at any size.
#include "render/render.h"

int main(int argc, char** argv) { return renderCommand(argc, argv); }
