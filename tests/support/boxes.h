// What a message box must show, worked out by hand from its fixed places: the window at
// columns 80 to 240 and rows 74 to 124 (0-based), its title centred in the black bar, the
// close box blacked out, the text and the buttons. Used with the golden pictures of the
// boxes, so that a golden rewritten by mistake cannot pass unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/state.h"  // BoxKind

struct BoxLook {
  BoxKind kind;
  std::string title;
  std::vector<std::string> lines;  // the text as it is broken into lines, blanks included
};

// Whether the screen (a dump or a copy of Screen) shows the box.
testing::AssertionResult showsMessageBox(const std::vector<uint8_t>& screen, const BoxLook& box);
