// Text that came from outside (a file's bytes, a file name, an argument) as it may be shown
// on a terminal or a title bar: every message that quotes such text quotes it through here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text with valid UTF-8 kept and every control character (C0, DEL and C1) or byte that
// is not UTF-8 written as \xNN, so that a quoted name stays one line and sends a terminal
// nothing but text; past `most` bytes of the text, "..." in place of the rest. Text it gave
// comes back unchanged (but for a limit), so quoting twice does no harm.
std::string printableText(std::string_view text, size_t most = std::string_view::npos);
