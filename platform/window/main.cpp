// kelp-orbit: the program in a desktop window.
#include "app/main.h"

#include "platform/window/window.h"

int main() {
  openDisplay();
  runKelpOrbit();
}
