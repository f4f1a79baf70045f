// The plot's worst case, which the window's and the browser's benchmarks share: a view
// entirely inside the set, centre (-0.1, 0), magnification 100, multiplier 100, limit 256,
// so each of the 32,400 pixels makes 255 updates.
#pragma once

constexpr double WorstCaseUpdates = 32400.0 * 255.0;

// The settings and the view of the worst case, the interface at its start, the Pen at the pointer.
void worstCase();
