// The status line and the key help, drawn into the frame in the program's own 5 by 5 font.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/text.h"
#include "hosts/explore/explorer.h"
#include "movie/view.h"

namespace {

// Draws the status line and the key help straight into a frame of 0xAARRGGBB pixels, and builds
// the log's text line. drawStatus darkens a band at the bottom, writes the view and the engine's
// state from the left, and lets the prompt, poster progress and note follow in a second colour.
// The help, when shown, gets a darkened block of its own above that band. Canvas does the pixel
// work and clips at the edges, so the callers need not check whether their text fits.
constexpr uint32_t Ink = 0xFFF0F0F0u;
constexpr uint32_t Dim = 0xFFA0C8FFu;

// Holds a reference to the caller's pixels, which must number width times height and outlive the
// canvas.
struct Canvas {
  std::vector<uint32_t>& argb;
  ScreenSize size;
  int scale;

  // Five dots and one blank column: 12 pixels at scale 2.
  int cell() const { return 6 * scale; }
  // Darkens a band of rows, so the text reads over any picture.
  void shade(int top, int rows) {
    for (int y = std::max(top, 0); y < std::min(top + rows, size.height); ++y)
      for (int x = 0; x < size.width; ++x) {
        uint32_t& p = argb[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
        // Each colour falls to a quarter. Shifting the whole word lets the low bits of one channel
        // slide into the next, and the mask removes them: 0xF0 becomes 0x3C.
        p = 0xFF000000u | ((p >> 2) & 0x3F3F3Fu);
      }
  }
  // The text from (x, y), upper case: the font has no small letters.
  int text(int x, int y, const std::string& s, uint32_t colour) {
    for (const char raw : s) {
      const char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
      // Unsigned, so a byte above 127 does not turn negative and index before the font.
      const auto code = static_cast<uint8_t>(c);
      if (code > 32 && code <= 96) {
        // The font starts at '!' with five bytes a glyph, one for each row: 'A' is 65, so its
        // glyph starts at byte 160. Characters outside the range, the space among them, leave an
        // empty cell.
        const uint8_t* glyph = &Font[5 * (code - 33)];
        for (int row = 0; row < 5; ++row)
          for (int bit = 0; bit < 5; ++bit) {
            // Bit 16 is the leftmost of the five dots.
            if (!(glyph[row] & (16 >> bit))) continue;
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) {
                const int px = x + bit * scale + dx, py = y + row * scale + dy;
                if (px >= 0 && py >= 0 && px < size.width && py < size.height)
                  argb[static_cast<size_t>(py) * static_cast<size_t>(size.width) + static_cast<size_t>(px)] = colour;
              }
          }
      }
      x += cell();
    }
    // Where the next character would go, so a second text can follow in another colour.
    return x;
  }
};

// A decimal cut to about `digits` characters for the eye; the full digits go on Ctrl+C.
std::string shortened(const std::string& decimal, size_t digits) {
  // The exponent is kept whole, as the number's size would be lost without it: at 10 characters
  // 1.23456789012e45 becomes 1.23456789~e45.
  if (decimal.size() <= digits) return decimal;
  const size_t e = decimal.find_first_of("eE");
  if (e == std::string::npos) return decimal.substr(0, digits) + "~";
  return decimal.substr(0, std::min(e, digits)) + "~" + decimal.substr(e);
}

const char* passName(EnginePass pass) {
  switch (pass) {
    case EnginePass::Preview: return "preview";
    case EnginePass::Blocks16: return "16x16";
    case EnginePass::Blocks4: return "4x4";
    case EnginePass::Exact: return "exact";
    case EnginePass::Rest: return "at rest";
  }
  return "";
}

// Lines are clipped, not wrapped. The longest has 95 characters and ends at column 1146 at scale
// 2, so it fits a window 1280 wide.
constexpr const char* HelpLines[] = {
    "wheel: zoom x2 about the pointer (shift: finer)   left drag: move",
    "double click: x4 in   right click: x4 out   pinch: zoom",
    "arrows: move   + - pageup pagedown: zoom   home: start   backspace: back",
    "l: limit (a number, or enter for auto)   c: colouring   g: palette",
    "[ ]: palette offset   , .: palette scale   a: fitted scale   shift+drag: offset",
    "j (held, let go): julia set of the point (again: back)   n: nearest minibrot",
    "ctrl+s: view file   ctrl+c: copy the view   p: poster   r: record the flight   f11: full screen",
    "? f1: this help",
};

}  // namespace

std::string logLine(const RenderView& view, double previewMs, double exactMs) {
  char times[64];
  std::snprintf(times, sizeof times, " preview %.1f exact %.1f", previewMs, exactMs);
  return lineOfView(view) + times;
}

void drawStatus(std::vector<uint32_t>& argb, ScreenSize size, const EngineStatus& status,
                const ExploreSession& session, double fps) {
  (void)fps;
  Canvas canvas{argb, size, size.width >= 2400 ? 3 : 2};
  // 18 rows at scale 2 and 25 at scale 3: the letters with a margin above and below.
  const int bar = 5 * canvas.scale + 2 * (canvas.scale + 2);  // at most 32 rows
  const int top = size.height - bar;
  canvas.shade(top, bar);
  const RenderView& v = status.view;
  std::string line = "centre " + shortened(decimalOf(v, ViewValue::CentreX), 12) + " " +
                     shortened(decimalOf(v, ViewValue::CentreY), 12) + "i  zoom " +
                     shortened(decimalOf(v, ViewValue::Zoom), 10) + "  limit " + std::to_string(v.limit) +
                     (session.autoLimit() ? " auto" : "");
  line += status.deep ? "  deep " + std::to_string(status.referenceBits) + " bits" : "  double";
  if (status.computingReference) line += " (reference...)";
  line += std::string("  ") + passName(status.pass);
  // Multiplied before dividing to keep whole numbers: 300 of 720 rows give 41%.
  if (status.pass == EnginePass::Exact && v.height > 0) line += " " + std::to_string(100 * status.rowsDone / v.height) + "%";
  if (status.restCount > 0) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "  %.0f ms", status.exactMs);
    line += ms;
  }
  if (v.julia) line += "  julia";
  if (const int64_t period = session.minibrotPeriod(); period > 0) line += "  period " + std::to_string(period);
  if (session.recording()) line += "  rec";
  const int y = top + canvas.scale + 2;
  int x = canvas.text(canvas.scale * 3, y, line, Ink);
  std::string right;
  if (const std::string prompt = session.prompt(); !prompt.empty()) right += "  " + prompt + "_";
  const double poster = session.posterProgress();
  // A negative progress means there is no poster to report.
  if (poster >= 0) {
    char p[32];
    std::snprintf(p, sizeof p, "  poster %d%%", static_cast<int>(poster * 100));
    right += p;
  }
  const std::string note = session.note();
  if (!note.empty()) right += "  " + note;
  x = canvas.text(x, y, right, Dim);
  if (session.helpShown()) {
    const int lines = static_cast<int>(std::size(HelpLines));
    const int lineRows = 8 * canvas.scale;
    // One line's height stays clear between help and bar. At scale 2 in 720 rows the bar starts at
    // 702 and the help at 542, its shade ending at 686. In a low window the block starts at row 0.
    const int helpTop = std::max(0, top - lines * lineRows - 2 * lineRows);
    canvas.shade(helpTop, lines * lineRows + lineRows);
    for (int i = 0; i < lines; ++i) canvas.text(canvas.scale * 3, helpTop + lineRows / 2 + i * lineRows, HelpLines[i], Ink);
  } else if (x + canvas.cell() * 9 < size.width) {
    // The hint is six cells long and starts eight from the right edge; it is left out where the
    // status text comes too near.
    canvas.text(size.width - canvas.cell() * 8, y, "? help", Dim);
  }
}
