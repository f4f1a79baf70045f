// Finding a window by its title and asking it to close the way a desktop's close button does.
#pragma once

#include <string>

// Sends the window the WM_DELETE_WINDOW request of the X server on display; false when the
// server cannot be reached.
bool askWindowToClose(const std::string& display, const std::string& windowId);
// The id ("0x...") of a top-level window whose _NET_WM_NAME is exactly title, as SDL sets it
// for every window and box it shows (xdotool reads only WM_NAME, which SDL's boxes write in
// an encoding that it cannot match); empty when there is none.
std::string windowNamed(const std::string& display, const std::string& title);
