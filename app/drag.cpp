#include "app/drag.h"
DragState Drag;
void dragFileDialog() {}
void saveOutline(int16_t, int16_t, int16_t, int16_t) {}
void restoreOutline(int16_t, int16_t, int16_t, int16_t) {}
