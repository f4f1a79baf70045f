// Dropping a file on a window as a file manager does, through the XDND protocol that
// xdotool does not speak.
#pragma once

#include <string>

// Drags path (absolute) from a window of our own onto the middle of the window on display
// and drops it there as text/uri-list; true once the window has said the drop is finished,
// else false with the reason in why.
bool dropFileOnWindow(const std::string& display, const std::string& windowId, const std::string& path,
                      std::string* why);
