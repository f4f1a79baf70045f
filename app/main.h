// Start-up, the main loop and shutdown.
#pragma once

// The program: start-up, main loop until the exit question is answered yes, shutdown.
// Never returns; ends through exitProgram.
[[noreturn]] void runKelpOrbit();
// The start-up alone: the mouse checked (or the program stopped), every setting and the
// interface reset, graphics mode, the default palette and the main screen drawn.
void startKelpOrbit();
// The main loop until the exit question is answered yes, then shutdown; never returns.
[[noreturn]] void runMainLoop();
// One pass of the main loop (the ten steps in their order).
void mainLoopPass();
// Without a mouse driver: a text message and exit code 0.
[[noreturn]] void stopNoMouse();
