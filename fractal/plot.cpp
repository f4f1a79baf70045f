#include "fractal/plot.h"
PlotProgress Progress;
void plotScan() {}
void resumePlot() {}
