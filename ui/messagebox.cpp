// The modal message boxes: the screen under the box is kept and put back when it closes.
#include "ui/messagebox.h"

#include "gfx/draw.h"
#include "gfx/pointer.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "ui/colours.h"
#include "ui/images.h"
#include "ui/state.h"
#include "ui/widgets.h"

using namespace kelp::ui;

uint8_t* messageBoxSaveUnder = nullptr;

namespace {
// Where the buttons are drawn and take a click: each a column and a row beyond its image.
constexpr Rect QuestionOk{120, 105, 151, 116};
constexpr Rect QuestionCancel{170, 105, 201, 116};
constexpr Rect NoticeOk{205, 110, 236, 121};
}  // namespace

void openMessageBox(BoxKind kind, std::string_view title, std::string_view text) {
  Modal.messageBoxKind = kind;
  messageBoxSaveUnder = takeHeapBlock();
  const PointerHidden hidden;
  const PenKept pen;
  if (kind == BoxKind::Question || kind == BoxKind::Notice) {
    // 20 columns wider on the left than the window.
    saveArea(60, 75, 240, 125, messageBoxSaveUnder);
    drawWindow(80, 75, 240, 125, title);
    fillRect(230, 76, 239, 84, 0);  // a message box has no close box
    if (kind == BoxKind::Question) {
      setPen(static_cast<int16_t>(160 - (5 * static_cast<int>(text.size())) / 2), 90);
      drawText(text, TextColour);
      drawSpriteAt(QuestionOk, 31, 11, OkButtonSprite);
      drawSpriteAt(QuestionCancel, 31, 11, CancelButtonSprite);
    } else {
      drawWrappedText(85, 88, 150, text, TextColour);
      drawSpriteAt(NoticeOk, 31, 11, OkButtonSprite);
    }
  }
}

void closeMessageBox() {
  const PointerHidden hidden;
  restoreArea(60, 75, 240, 125, messageBoxSaveUnder);
  giveHeapBlock(messageBoxSaveUnder);
  messageBoxSaveUnder = nullptr;
  Modal.messageBoxKind = BoxKind::None;
}

void onMessageBoxClick() {
  if (Modal.messageBoxKind == BoxKind::Question) {
    if (pointerIn(QuestionOk)) {
      closeMessageBox();
      Modal.messageBoxAnswer = BoxAnswer::Yes;
    }
    if (pointerIn(QuestionCancel)) {
      closeMessageBox();
      Modal.messageBoxAnswer = BoxAnswer::No;
    }
  } else if (Modal.messageBoxKind == BoxKind::Notice) {
    if (pointerIn(NoticeOk)) closeMessageBox();
  }
}

void confirmExit() {
  openMessageBox(BoxKind::Question, "EXIT", "ARE YOU SURE YOU WISH TO EXIT?");
  Modal.exitRequested = true;
}
