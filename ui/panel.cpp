#include "ui/panel.h"
#include "gfx/screen.h"
void drawControlPanel() { clearScreen(31); }
void drawCentreReadout(double, double) {}
void drawModeReadout() {}
void drawIterationReadout() {}
void drawMagnificationReadout() {}
void drawMultiplierReadout() {}
