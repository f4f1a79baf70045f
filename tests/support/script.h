// Building replay scripts: pointer positions are the program's 1-based pointer column and
// row (the driver's x is twice the column), and every input line is answered by one poll.
#pragma once

#include <string>
#include <vector>

#include "tests/support/spots.h"

// The mouse at (x, y) with the button bits given (1 left, 2 right), then a poll.
std::string mouseAt(int x, int y, int buttons);
// A click of the left button at (x, y): moves there pressing, releases, a poll each.
std::string leftClickAt(int x, int y);
// The same with the right button.
std::string rightClickAt(int x, int y);
// The pointer brought to (x, y) in a poll of its own before the left click: a press in
// the poll that moves the pointer would also start a drag with that movement.
std::string clickInPlace(int x, int y);
inline std::string leftClickAt(ScreenSpot at) { return leftClickAt(at.x, at.y); }
inline std::string rightClickAt(ScreenSpot at) { return rightClickAt(at.x, at.y); }
inline std::string clickInPlace(ScreenSpot at) { return clickInPlace(at.x, at.y); }
// One key line with the codes given.
std::string keys(const std::vector<int>& codes);
// The pointer moved out of the way, onto the panel right of the plot area's frame at
// (320, 199) clamped to (313, 188), where nothing else is ever drawn; then a dump.
std::string dumpAs(const std::string& name);
