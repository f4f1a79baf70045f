// The interface's colours that several screens share: indices of DefaultPalette.
#pragma once

#include <cstdint>

constexpr uint8_t TextColour = 153;       // every text on the panel, in the boxes and the dialog
constexpr uint8_t GreyedColour = 33;      // a choice that cannot be made
constexpr uint8_t PanelColour = 31;       // the control panel's ground
constexpr uint8_t WindowBodyColour = 30;  // the inside of a window
constexpr uint8_t NameFieldColour = 255;  // the file dialog's name field
