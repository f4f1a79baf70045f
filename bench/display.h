// What the benchmarks share: the display as the program has it while it works.
#pragma once

// Graphics mode and the default palette, once per process: the window backend then shows
// Screen from its keyboard test, here through SDL's dummy driver unless another is asked for.
void openDisplayOnce();
