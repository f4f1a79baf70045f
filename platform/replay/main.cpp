#include "app/main.h"
int main() { runKelpOrbit(); }
