// Asking a window to close the way a desktop's close button does.
#pragma once

#include <string>

// Sends the window the WM_DELETE_WINDOW request of the X server on display; false when the
// server cannot be reached.
bool askWindowToClose(const std::string& display, const std::string& windowId);
