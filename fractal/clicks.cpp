#include "fractal/clicks.h"
const std::string_view StartIconHelp = "";
const std::string_view FileIconHelp = "";
const std::string_view CycleIconHelp = "";
const std::string_view ResetButtonHelp = "";
const std::string_view QuitIconHelp = "";
const std::string_view AboutText = "";
void onLeftClick() {}
void onRightClick() {}
void onLeftHeld() {}
void recentreAt(int16_t, int16_t) {}
void pickJuliaAt(int16_t, int16_t) {}
