// The machine's services in a browser page, from inside a Web Worker.
#include "hosts/web/web.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "hosts/common/driver.h"
#include "platform/platform.h"

using namespace kelp::web;

PageDisplay kelp::web::Page;

namespace {
constexpr uint64_t SlowIntervalNs = 500'000;    // keyWaitingSlow runs about this often (ns)
constexpr uint64_t PumpIntervalNs = 4'000'000;  // long work drains the page's events this often (ns)
// The longest wait for an animation frame: a hidden page draws none, and the program must
// still go on (slowly) there.
constexpr int FrameWaitLimitMs = 100;
constexpr int EventWords = 4;  // kind, then three words; see site/shared.js
constexpr int EventsPerTake = 64;

enum PageEvent : int32_t { EventMove = 1, EventButtons = 2, EventKey = 3 };

uint8_t Registers[RegisterBytes];  // the colour registers as last loaded
uint8_t Shown[DisplayBytes];       // the display memory as last shown

// clang-format off
EM_JS(void, pageShow, (const uint8_t* pixels, const uint8_t* registers), {
  kelpWorker.show(HEAPU8.subarray(pixels, pixels + 64000), HEAPU8.subarray(registers, registers + 768));
});
EM_JS(int, pageFrames, (), { return kelpWorker.frames(); });
EM_JS(int, pageTake, (int32_t* events, int most), { return kelpWorker.take(HEAP32, events >> 2, most); });
EM_JS(void, pageWait, (int ms), { kelpWorker.wait(ms); });
EM_JS(double, pageNowMs, (), { return kelpWorker.nowMs(); });
EM_JS(void, pageMode, (int graphics), { kelpWorker.mode(graphics); });
EM_JS(void, pageText, (const char* text), { kelpWorker.text(UTF8ToString(text)); });
EM_JS(void, pageEnded, (int code), { kelpWorker.ended(code); });
EM_JS(int, pageStartView, (double* reals, int32_t* words), {
  return kelpWorker.startView(HEAPF64.subarray(reals >> 3, (reals >> 3) + 4), HEAP32.subarray(words >> 2, (words >> 2) + 4));
});
EM_JS(void, pagePlotStarted, (const double* reals, const int32_t* words), {
  kelpWorker.plotStarted(HEAPF64.slice(reals >> 3, (reals >> 3) + 4), HEAP32.slice(words >> 2, (words >> 2) + 4));
});
EM_JS(void, pageTyping, (int typing), { kelpWorker.typing(typing); });
EM_JS(void, pageIcon, (const uint8_t* image, int width, int height, const uint8_t* palette), {
  kelpWorker.icon(HEAPU8.slice(image, image + width * height), width, height, HEAPU8.slice(palette, palette + 768));
});
// clang-format on

uint32_t pageMs() { return static_cast<uint32_t>(static_cast<int64_t>(pageNowMs())); }

void show() {
  std::memcpy(Shown, DisplayMemory, DisplayBytes);
  pageShow(Shown, Registers);
  Page.registersNew = false;
  ++Page.frames;
}

// Waits for the page's next event or animation frame, at most ms, then takes its events.
void waitForPage(int ms) {
  pageWait(ms);
  drainPageEvents();
}

[[noreturn]] void endPageProgram(int code) {
  showIfChanged();
  pageEnded(code);
  // The page ends the worker; until it does, nothing more happens here.
  for (;;) pageWait(1'000'000);
}
}  // namespace

void drainPageEvents() {
  int32_t events[EventsPerTake * EventWords];
  for (;;) {
    const int n = pageTake(events, EventsPerTake);
    for (int i = 0; i < n; ++i) {
      const int32_t* e = events + i * EventWords;
      switch (e[0]) {
        case EventMove:
          driverMoveTo(static_cast<int16_t>(e[1]), static_cast<int16_t>(e[2]));
          break;
        case EventButtons:
          driverSetButtons(static_cast<uint16_t>(e[1]), static_cast<uint32_t>(e[3]));
          break;
        case EventKey:
          driverPushKey(static_cast<uint16_t>(e[1]));
          break;
        default:
          break;
      }
    }
    if (n < EventsPerTake) return;
  }
}

void showIfChanged() {
  if (!Page.graphics) return;
  if (Page.registersNew || std::memcmp(Shown, DisplayMemory, DisplayBytes) != 0) show();
  Page.shownAtFrame = pageFrames();
}

bool startSettingsFromPage(HostSettings& settings) {
  double reals[4];
  int32_t words[4];
  if (!pageStartView(reals, words)) return false;
  settings = {reals[0], reals[1], reals[2], reals[3], words[0], words[1], words[2], words[3] != 0};
  return true;
}

void tellPageOfNewPlot() {
  if (plotsStarted() == Page.plotsTold) return;
  Page.plotsTold = plotsStarted();
  const HostSettings s = lastPlotSettings();
  const double reals[4] = {s.centreX, s.centreY, s.juliaX, s.juliaY};
  const int32_t words[4] = {s.iterationLimit, s.magnification, s.multiplier, s.julia ? 1 : 0};
  pagePlotStarted(reals, words);
}

bool keyWaitingSlow() {
  tellPageOfNewPlot();
  const uint64_t nowNs = nowNanos();
  driverReloadCountdown(nowNs, SlowIntervalNs);
  if (nowNs >= Page.nextPumpDueNs) {
    Page.nextPumpDueNs = nowNs + PumpIntervalNs;
    drainPageEvents();
  }
  if (pageFrames() != Page.shownAtFrame) showIfChanged();
  return KeysBuffered != 0;
}

// --- The services ----------------------------------------------------------------------

void setGraphicsMode() {
  Page.graphics = true;
  pageMode(1);
  modeSwitchColours(Registers);
  Page.registersNew = true;
}

void setTextMode() {
  Page.graphics = false;
  pageMode(0);
}

// The page's tab shows it.
void setProgramIcon(const uint8_t* image, int width, int height, const uint8_t* palette) {
  pageIcon(image, width, height, palette);
}

void setColourRegisters(const uint8_t* palette) {
  if (std::memcmp(Registers, palette, RegisterBytes) == 0) return;
  std::memcpy(Registers, palette, RegisterBytes);
  Page.registersNew = true;
}

void readMouse(int16_t& x, int16_t& y, uint16_t& buttons) {
  tellPageOfNewPlot();
  if (Page.typing) {
    Page.typing = false;
    pageTyping(0);
  }
  driverPollBegins();
  drainPageEvents();
  showIfChanged();
  const double startMs = pageNowMs();
  while (pageFrames() == Page.polledAtFrame && pageNowMs() - startMs < FrameWaitLimitMs)
    waitForPage(FrameWaitLimitMs);
  Page.polledAtFrame = pageFrames();
  Page.nextPumpDueNs = nowNanos() + PumpIntervalNs;
  const DriverMouse answer = driverAnswer(pageMs());
  x = answer.x;
  y = answer.y;
  buttons = answer.buttons;
}

// A readKey that has to wait is the name field waiting to be typed into (the main loop and
// the colour cycling read only keys already there): a page without a keyboard offers the
// device's own until the next poll.
uint8_t readKey() {
  drainPageEvents();
  if (KeysBuffered == 0 && !Page.typing) {
    Page.typing = true;
    pageTyping(1);
  }
  while (KeysBuffered == 0) {
    showIfChanged();
    waitForPage(FrameWaitLimitMs);
  }
  return driverTakeKey();
}

int readHundredths() {
  // The page is kept alive while an unchanged reading is waited out.
  return readNewHundredths(showIfChanged,
                           [](int64_t micros) { waitForPage(static_cast<int>((micros + 999) / 1000)); });
}

void clearTextScreen() {}

void writeTextLine(const char* text) { pageText(text); }

void exitProgram(int code) { endPageProgram(code); }

void stopWithRunTimeError(int number, const char* what) {
  char line[512];
  std::snprintf(line, sizeof line, "Runtime error %d: %s", number, what);
  pageText(line);
  endPageProgram(number);
}
