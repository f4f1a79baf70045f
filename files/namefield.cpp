// The name field of the file dialog: up to eight characters typed into it, kept upper case.
#include "files/namefield.h"

#include "files/dialog.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "ui/colours.h"

using namespace kelp::files;

namespace {
constexpr uint8_t EnterKey = 13;
constexpr uint8_t EscapeKey = 27;
constexpr uint8_t BackspaceKey = 8;
constexpr int NameLength = 8;

// Codes 48 to 95 can stand in a name; every other one becomes '_', so no name can hold a
// blank, a dot or a slash.
uint8_t nameCharacter(uint8_t code) { return code < '0' || code > '_' ? '_' : code; }

uint8_t upperCase(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}
}  // namespace

void editFilename() {
  const PenKept pen;
  const Rect field = dialogSpots().nameField;
  const auto emptyField = [&] {
    fillRect(field.x1, field.y1, field.x2, field.y2, NameFieldColour);
    setPen(static_cast<int16_t>(field.x1 + 1), static_cast<int16_t>(field.y1 + 1));
  };

  emptyField();
  int p = 1;  // where the next character goes
  for (;;) {
    const uint8_t code = upperCase(readKey());
    // Escape keeps what was typed, like Enter.
    if (code == EscapeKey || code == EnterKey) break;
    if (code == BackspaceKey && p > 1) {
      --p;
      Dialog.nameField[p - 1] = ' ';
      emptyField();
      for (int i = 1; i <= p - 1; ++i) drawChar(static_cast<uint8_t>(Dialog.nameField[i - 1]), TextColour);
    } else {
      const uint8_t c = nameCharacter(code);
      Dialog.nameField[p - 1] = static_cast<char>(c);
      drawChar(c, TextColour);
      ++p;
    }
    if (p == NameLength + 1) break;
  }
  for (int i = p; i <= NameLength; ++i) Dialog.nameField[i - 1] = ' ';
  emptyField();
  drawText(Dialog.nameField, TextColour);
}
