// The program in a browser page: started by site/worker.js once the stored files are in place.
#include "app/main.h"

int main() { runKelpOrbit(); }
