// Quoting outside text safely: control characters and bytes that are not UTF-8 as \xNN.
#include "platform/printable.h"

#include <algorithm>

std::string printableText(std::string_view text, size_t most) {
  std::string shown;
  auto escape = [&](unsigned char c) {
    static constexpr char Hex[] = "0123456789abcdef";
    shown += "\\x";
    shown += Hex[c >> 4];
    shown += Hex[c & 15];
  };
  const size_t end = std::min(text.size(), most);
  for (size_t at = 0; at < end;) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f)
        escape(c);
      else
        shown += static_cast<char>(c);
      ++at;
      continue;
    }
    // The length of a well-formed sequence from its first byte: no overlong forms, no
    // surrogates, nothing past U+10FFFF, and no C1 control characters (U+0080 to U+009F).
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool good = length > 0 && at + length <= end;
    for (size_t i = 1; good && i < length; ++i) good = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
    if (good) {
      const auto second = static_cast<unsigned char>(text[at + 1]);
      good = !(c == 0xC2 && second < 0xA0) && !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
             !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
    }
    if (!good) {
      escape(c);
      ++at;
      continue;
    }
    shown.append(text.substr(at, length));
    at += length;
  }
  if (end < text.size()) shown += "...";
  return shown;
}
