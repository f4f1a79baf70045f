#include "tests/support/boxes.h"

#include "tests/support/screen.h"

namespace {
constexpr uint8_t Frame = 0, TitleInk = 255, TextInk = 153, Light = 20, Dark = 36;
}  // namespace

testing::AssertionResult showsMessageBox(const std::vector<uint8_t>& s, const BoxLook& box) {
  ScreenChecks check(s);
  for (int x = 80; x <= 240; ++x) {
    check.pixel(x, 74, Frame, "top edge");
    check.pixel(x, 124, Frame, "bottom edge");
  }
  for (int y = 74; y <= 124; ++y) {
    check.pixel(80, y, Frame, "left edge");
    check.pixel(240, y, Frame, "right edge");
  }
  // The title bar holds the title and nothing else; the close box is blacked out.
  for (int y = 75; y <= 84; ++y)
    for (int x = 81; x <= 239; ++x)
      if (s.at(y * 320 + x) != TitleInk) check.pixel(x, y, Frame, "title bar");
  for (int y = 75; y <= 83; ++y)
    for (int x = 230; x <= 239; ++x) check.pixel(x, y, Frame, "blacked-out close box");
  const int length = static_cast<int>(box.title.size());
  const int titleColumn = 79 + 80 - 5 * length / 2;
  check.text(titleColumn, 77, box.title, TitleInk);
  if (titleColumn > 81) check.text(titleColumn - 5, 77, " ", TitleInk);
  // The bevel: light on the left and at the top, dark on the right, whose edge is drawn
  // last and so holds both right-hand corners, and at the bottom.
  check.pixels({{81, 85, Light, "bevel corner"},
                {81, 123, Light, "bevel corner"},
                {239, 85, Dark, "bevel corner"},
                {239, 123, Dark, "bevel corner"},
                {160, 85, Light, "bevel top"},
                {160, 123, Dark, "bevel bottom"}});
  // A question's one line is centred on row 89; a notice's lines start at (84, 87), 6 apart.
  for (size_t i = 0; i < box.lines.size(); ++i) {
    const int n = static_cast<int>(box.lines[i].size());
    const int x = box.kind == BoxKind::Question ? 159 - 5 * n / 2 : 84;
    const int y = box.kind == BoxKind::Question ? 89 : 87 + 6 * static_cast<int>(i);
    check.text(x, y, box.lines[i], TextInk);
  }
  // The buttons, by their white top-left corners, dark right edges and a pixel of lettering:
  // OK's O in its columns 12 and 13 of row 3, CANCEL's grey 39 in the N's middle.
  if (box.kind == BoxKind::Question) {
    check.pixels({{119, 104, 16, "OK's corner"},
                  {149, 105, 42, "OK's right edge"},
                  {131, 107, 0, "OK's lettering"},
                  {169, 104, 16, "CANCEL's corner"},
                  {199, 105, 42, "CANCEL's right edge"},
                  {182, 109, 39, "CANCEL's N"},
                  {204, 109, 30, "no notice button"}});
  } else {
    check.pixels({{204, 109, 16, "OK's corner"},
                  {234, 110, 42, "OK's right edge"},
                  {216, 112, 0, "OK's lettering"},
                  {119, 104, 30, "no question button"},
                  {182, 109, 30, "no CANCEL"}});
  }
  return check.result("the box \"" + box.title + "\"");
}
