// Clicks on the control panel and in the plot area.
#pragma once

#include <cstdint>
#include <string_view>

// A left click: icons, multiplier arrows, reset, recentring in the plot area.
void onLeftClick();
// A right click: one slider step, the Julia pick, the help and about boxes.
void onRightClick();
// The left button held: one slider step per poll on a slider arrow.
void onLeftHeld();
// The centre becomes the point under (x, y) of the picture on the screen.
void recentreAt(int16_t x, int16_t y);
// The Julia constant becomes the point under (x, y) of the picture on the screen.
void pickJuliaAt(int16_t x, int16_t y);

// --- Globals ---------------------------------------------------------------------------
extern const std::string_view StartIconHelp;
extern const std::string_view FileIconHelp;
extern const std::string_view CycleIconHelp;
extern const std::string_view ResetButtonHelp;
extern const std::string_view QuitIconHelp;
extern const std::string_view AboutText;
