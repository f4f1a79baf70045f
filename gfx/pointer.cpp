#include "gfx/pointer.h"
PointerState Pointer;
const uint8_t arrowShape[104] = {};
void drawPointer() {}
void hidePointer() {}
void selectPointerShape() { Pointer.currentShape = Pointer.wantedShape; }
