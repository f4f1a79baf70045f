#include "ui/widgets.h"
void drawWindow(int16_t, int16_t, int16_t, int16_t, std::string_view) {}
void drawRadioPair(int16_t, int16_t, uint8_t) {}
void drawSlider(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
