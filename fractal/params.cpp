#include "fractal/params.h"
FractalParams Params;
ViewMapping View;
void resetParams() { Params = FractalParams{}; }
void computeView() {}
