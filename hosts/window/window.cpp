// The machine's services in an SDL2 window.
#include "hosts/window/window.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/common/driver.h"
#include "hosts/window/icon.h"
#include "hosts/window/openfile.h"
#include "hosts/window/record.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/settings.h"
#include "hosts/window/title.h"
#include "hosts/window/xerrors.h"
#include "platform/platform.h"

#if KELP_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

using namespace kelp::driver;
using namespace kelp::window;

WindowState kelp::window::Window;

#if KELP_CHECKED
// The display libraries keep allocations to the end of the process (D-Bus connections,
// X11 and GL state); they are not ours to free, so the leak checker leaves them out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2\nleak:libGLX\nleak:libEGL\n"
         "leak:libGL.so\nleak:_dri.so\nleak:libglapi\nleak:libwayland\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {
constexpr char ErrorBoxTitle[] = "Kelp Orbit error";
constexpr uint64_t SlowIntervalNs = 500'000;    // keyWaitingSlow runs about this often (ns)
constexpr uint64_t PumpIntervalNs = 4'000'000;  // long work pumps the host's events this often (ns)
constexpr int DecorationAllowance = 48;         // title bar and frame, which the desktop adds to the window

uint8_t Registers[RegisterBytes];  // the colour registers as last loaded
uint32_t Colours[256];             // the same, as the texture's pixels
uint8_t Shown[DisplayBytes];       // DisplayMemory as last shown

int WindowedW = 0, WindowedH = 0;  // the window's size to come back to from fullscreen
int ShownScale = 0;                // the whole multiple the window last had, to see the user change it

// Every way out of the window program. Checked builds look for leaks first, while the
// display is still open: closing it unloads the GL driver, whose allocations the check at
// exit could then no longer tell apart from ours.
[[noreturn]] void endWindowProgram(int code) {
#if KELP_CHECKED
  __lsan_do_leak_check();
#endif
  closeDisplay();
  std::fflush(stdout);
  std::exit(code);
}

// SDL turns SIGINT and SIGTERM into the quit event, which ends the program as the close
// button does (a recording is finished). A closed terminal's SIGHUP goes the same way,
// unless the user asked for it to be ignored (nohup).
void onHangUp(int) { std::raise(SIGTERM); }

void treatHangUpAsTerminate() {
  struct sigaction previous {};
  if (::sigaction(SIGHUP, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  std::signal(SIGHUP, onHangUp);
}

// SDL shows a box of the desktop from a child process while the program waits for it.
// The program that started it.
pid_t BoxParent = 0;

void dieWithTheProgram() {
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (::getppid() != BoxParent) ::_exit(1);  // the program has already gone
}

// While the run-time error box is up, a signal that ends a program ends this one (SDL's own
// handlers would only queue a quit event that nobody reads), and the box's process is killed
// when the program ends, however it ends.
void endWithTheBox() {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    if (stop == SIGHUP && ::sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    std::signal(stop, SIG_DFL);
  }
  BoxParent = ::getpid();
  ::pthread_atfork(nullptr, nullptr, dieWithTheProgram);
}

// Whether a box of the desktop can be shown: a window is open on a display someone sees.
bool desktopShown() {
  if (!Window.displayOpen || !Window.window) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

[[noreturn]] void failWindow(const char* what) {
  std::fprintf(stderr, "kelp-orbit: %s: %s\n", what, SDL_GetError());
  endWindowProgram(1);
}

void loadRegisters(const uint8_t* palette) {
  std::memcpy(Registers, palette, RegisterBytes);
  for (int i = 0; i < 256; ++i)
    Colours[i] = registerColour(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
  Window.paletteChanged = true;
}

void loadModeColours() {
  uint8_t palette[RegisterBytes];
  modeSwitchColours(palette);
  loadRegisters(palette);
}

void updateFramePeriod() {
  int hz = 60;
  SDL_DisplayMode mode;
  const int display = Window.window ? SDL_GetWindowDisplayIndex(Window.window) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    hz = mode.refresh_rate;
  // Below 60 a plot would look sluggish; above 240 presents cost more than they show.
  hz = std::clamp(hz, 60, 240);
  Window.framePeriodNs = 1'000'000'000ull / hz;
}

// Window points to the driver's position, through the picture's rectangle.
// Window points (mouse events) to output pixels (the picture's rectangle), which differ on
// high-density displays.
void pointToOutput(int pointX, int pointY, int& px, int& py) {
  px = Window.windowW > 0 ? pointX * Window.outputW / Window.windowW : pointX;
  py = Window.windowH > 0 ? pointY * Window.outputH / Window.windowH : pointY;
}

// The driver follows the host pointer through the picture as it is now laid out.
void mapPointer() {
  int px, py;
  pointToOutput(Window.pointX, Window.pointY, px, py);
  int16_t x, y;
  outputToDriver(px, py, Window.picture, x, y);
  driverMoveTo(x, y);
}

void updateLayout() {
  SDL_GetWindowSize(Window.window, &Window.windowW, &Window.windowH);
  if (SDL_GetRendererOutputSize(Window.renderer, &Window.outputW, &Window.outputH) != 0) {
    Window.outputW = Window.windowW;
    Window.outputH = Window.windowH;
  }
  Window.picture = pictureRect(Window.outputW, Window.outputH, Window.tallPixels);
  Window.redrawWanted = true;
  if (MouseDrv.seen) mapPointer();
}

int startScale() {
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  if (Window.startScale > 0) {
    if (!known) return Window.startScale;
    const int fits = fittingScale(usable.w, usable.h - DecorationAllowance, Window.tallPixels);
    if (Window.startScale <= fits) return Window.startScale;
    std::fprintf(stderr,
                 "kelp-orbit: scale %d does not fit the desktop's %dx%d; using %d, the largest that does\n",
                 Window.startScale, usable.w, usable.h, fits);
    return fits;
  }
  if (!known) return 3;
  return std::max(3, std::min(usable.w / DisplayWidth, (usable.h - DecorationAllowance) / DisplayHeight));
}

SDL_Renderer* makeRenderer(bool software) {
  SDL_Renderer* r =
      SDL_CreateRenderer(Window.window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!r) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, DisplayWidth,
                                     DisplayHeight);
  if (!t) {
    SDL_DestroyRenderer(r);
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  Window.renderer = r;
  Window.texture = t;
  Window.software = software;
  return r;
}

void createWindow() {
  const int scale = startScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Window.startFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int height = (Window.tallPixels ? TallHeight : DisplayHeight) * scale;
  Window.window = SDL_CreateWindow(currentTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   DisplayWidth * scale, height, flags);
  if (!Window.window) failWindow("cannot create the window");
  WindowedW = DisplayWidth * scale;
  WindowedH = height;
  ShownScale = scale;
  SDL_SetWindowMinimumSize(Window.window, DisplayWidth, DisplayHeight);
  setWindowIcon(Window.window);
  if (!makeRenderer(false) && !makeRenderer(true)) failWindow("cannot draw into the window");
  updateFramePeriod();
  updateLayout();
  MouseDrv.seen = false;
  Window.cursorShown = true;
  SDL_ShowCursor(SDL_ENABLE);
}

void destroyWindow() {
  if (Window.texture) SDL_DestroyTexture(Window.texture);
  if (Window.renderer) SDL_DestroyRenderer(Window.renderer);
  if (Window.window) SDL_DestroyWindow(Window.window);
  Window.texture = nullptr;
  Window.renderer = nullptr;
  Window.window = nullptr;
}

void present() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Window.texture, nullptr, &pixels, &pitch) == 0) {
    unsigned offset = 0;
    for (int row = 0; row < DisplayHeight; ++row) {
      uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + row * pitch);
      for (int column = 0; column < DisplayWidth; ++column, ++offset) {
        const uint8_t index = DisplayMemory[offset];
        Shown[offset] = index;
        out[column] = Colours[index];
      }
    }
    SDL_UnlockTexture(Window.texture);
  }
  SDL_SetRenderDrawColor(Window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(Window.renderer);
  SDL_RenderCopy(Window.renderer, Window.texture, nullptr, &Window.picture);
  SDL_RenderPresent(Window.renderer);
  Window.redrawWanted = false;
  Window.paletteChanged = false;
  ++Window.presents;
}

void showCursorFor(int pointX, int pointY) {
  int px, py;
  pointToOutput(pointX, pointY, px, py);
  const SDL_Rect& p = Window.picture;
  const bool over = px >= p.x && px < p.x + p.w && py >= p.y && py < p.y + p.h;
  if (over == !Window.cursorShown) return;
  Window.cursorShown = !over;
  SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

void moveTo(int pointX, int pointY) {
  Window.pointX = pointX;
  Window.pointY = pointY;
  mapPointer();
  showCursorFor(pointX, pointY);
}

void setButtons(uint16_t buttons, uint32_t atMs) {
  driverSetButtons(buttons, atMs);
  const bool capture = buttons != 0;
  if (capture != Window.captured) {
    Window.captured = capture;
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  }
}

uint16_t buttonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

void toggleFullscreen() {
  if (!Window.window) return;
  const bool full = (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(Window.window, &WindowedW, &WindowedH);
  SDL_SetWindowFullscreen(Window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Without a window manager nobody gives the window its size back, and SDL keeps the
  // desktop's size as the window's: the picture would be drawn for a window not there.
  if (full) SDL_SetWindowSize(Window.window, WindowedW, WindowedH);
  updateLayout();
  rememberFullscreen(!full);
}

void toggleTallPixels() {
  Window.tallPixels = !Window.tallPixels;
  rememberTallPixels(Window.tallPixels);
  if (!Window.window) return;
  updateLayout();
}

// A size the user gives the window (not full screen) is remembered as its whole multiple.
void rememberWindowedScale() {
  if (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  const int scale = fittingScale(Window.windowW, Window.windowH, Window.tallPixels);
  if (scale == ShownScale) return;
  ShownScale = scale;
  rememberScale(scale);
}

// Alt+Enter, F11, F12 and Shift+F12 belong to the window, never to the program.
bool hostShortcut(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
    if (!key.repeat) toggleFullscreen();
    return true;
  }
  if (sym == SDLK_F11) {
    if (!key.repeat) toggleTallPixels();
    return true;
  }
  if (sym == SDLK_F12) {
    if (!key.repeat) (key.keysym.mod & KMOD_SHIFT) ? takePlotPoster() : takeScreenshot(Registers);
    return true;
  }
  return false;
}

void waitForEvent(uint64_t untilNs) {
  const uint64_t nowNs = nowNanos();
  const int ms = untilNs > nowNs ? static_cast<int>((untilNs - nowNs + 999'999) / 1'000'000) : 0;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, ms)) {
    handleEvent(event);
    drainEvents();
  }
  if (Window.redrawWanted) presentIfChanged();
}

}  // namespace

void pushKeyWord(uint16_t word) {
  if (driverPushKey(word)) recordKeyPushed(word);
}

void handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      endWindowProgram(0);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          if (Window.window) {
            updateFramePeriod();
            updateLayout();
            rememberWindowedScale();
          }
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          Window.redrawWanted = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setButtons(0, event.window.timestamp);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      moveTo(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      moveTo(event.button.x, event.button.y);
      const uint16_t bit = buttonBit(event.button.button);
      setButtons(event.type == SDL_MOUSEBUTTONDOWN ? (MouseDrv.buttons | bit) : (MouseDrv.buttons & ~bit),
                 event.button.timestamp);
      break;
    }
    case SDL_KEYDOWN: {
      if (hostShortcut(event.key)) break;
      const uint16_t word = keyWord(event.key.keysym.sym, event.key.keysym.mod);
      if (word != 0) pushKeyWord(word);
      break;
    }
    case SDL_DROPFILE:
      takeDroppedFile(event.drop.file);
      SDL_free(event.drop.file);
      break;
    case SDL_DROPTEXT:
      SDL_free(event.drop.file);
      break;
    case SDL_TEXTINPUT:
      for (const char* c = event.text.text; *c; ++c) {
        const unsigned char code = static_cast<unsigned char>(*c);
        if (code >= 32 && code < 127) pushKeyWord(code);
      }
      break;
    default:
      break;
  }
}

void drainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
}

void presentIfChanged() {
  if (!Window.renderer) return;
  if (Window.redrawWanted || Window.paletteChanged || std::memcmp(Shown, DisplayMemory, DisplayBytes) != 0)
    present();
  const uint64_t nowNs = nowNanos();
  restoreTitleWhenDue(nowNs);
  Window.nextPresentDueNs = nowNs + Window.framePeriodNs;
}

bool keyWaitingSlow() {
  recordKeyTestBegins();
  const uint64_t nowNs = nowNanos();
  driverReloadCountdown(nowNs, SlowIntervalNs);
  if (Window.displayOpen && nowNs >= Window.nextPumpDueNs) {
    Window.nextPumpDueNs = nowNs + PumpIntervalNs;
    drainEvents();
  }
  if (nowNs >= Window.nextPresentDueNs) presentIfChanged();
  recordKeyTestEnds();
  return KeysBuffered != 0;
}

void openDisplay() {
  if (Window.displayOpen) return;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  toleratePassingXErrors();
  const bool opened = SDL_Init(SDL_INIT_VIDEO) == 0;
  // Where no real display is found SDL falls back on drivers that show nothing (offscreen,
  // dummy); a window nobody can see is useless, unless they were asked for by name.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* driver = opened ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool invisible = driver &&
                         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                         !(asked && std::strcmp(asked, driver) == 0);
  if (!opened || invisible) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool none = (!x || !*x) && (!wayland || !*wayland);
    std::fprintf(stderr, "kelp-orbit: cannot open the display%s: %s\n", none ? " (DISPLAY is not set)" : "",
                 opened ? "no display found" : SDL_GetError());
    if (opened) SDL_Quit();
    std::exit(1);
  }
  Window.displayOpen = true;
  treatHangUpAsTerminate();
  updateFramePeriod();
}

void closeDisplay() {
  destroyWindow();
  if (Window.displayOpen) SDL_Quit();
  Window.displayOpen = false;
}

// --- The services ----------------------------------------------------------------------

void setGraphicsMode() {
  openDisplay();
  if (!Window.window) createWindow();
  loadModeColours();
  Window.redrawWanted = true;
  Window.nextPollDueNs = 0;
}

void setTextMode() { destroyWindow(); }

void setColourRegisters(const uint8_t* palette) {
  recordColourRegisters(palette);
  if (std::memcmp(Registers, palette, RegisterBytes) != 0) loadRegisters(palette);
}

void readMouse(int16_t& x, int16_t& y, uint16_t& buttons) {
  recordPassBegins();
  driverPollBegins();
  drainEvents();
  presentIfChanged();
  uint64_t nowNs = nowNanos();
  while (nowNs < Window.nextPollDueNs) {
    waitForEvent(Window.nextPollDueNs);
    nowNs = nowNanos();
  }
  Window.nextPollDueNs += Window.framePeriodNs;
  if (Window.nextPollDueNs < nowNs) Window.nextPollDueNs = nowNs + Window.framePeriodNs;
  Window.nextPumpDueNs = nowNs + PumpIntervalNs;
  const DriverMouse answer = driverAnswer(SDL_GetTicks());
  recordMouseAnswer(answer.x, answer.y, answer.buttons);
  x = answer.x;
  y = answer.y;
  buttons = answer.buttons;
}

uint8_t readKey() {
  if (KeysBuffered == 0) recordKeyWait();
  while (KeysBuffered == 0) {
    presentIfChanged();
    waitForEvent(nowNanos() + Window.framePeriodNs);
  }
  const uint8_t code = driverTakeKey();
  recordKeyTaken();
  return code;
}

int readHundredths() {
  // The window is kept alive while an unchanged reading is waited out.
  return readNewHundredths(presentIfChanged, [](int64_t micros) {
    const uint64_t untilNs = nowNanos() + static_cast<uint64_t>(micros) * 1000;
    if (Window.displayOpen) {
      waitForEvent(untilNs);
    } else {
      const uint64_t waitNs = untilNs - std::min(untilNs, nowNanos());
      const timespec pause{static_cast<time_t>(waitNs / 1'000'000'000ull),
                           static_cast<long>(waitNs % 1'000'000'000ull)};
      nanosleep(&pause, nullptr);
    }
  });
}

void clearTextScreen() {}

void writeTextLine(const char* text) {
  std::puts(text);
  std::fflush(stdout);
}

void exitProgram(int code) { endWindowProgram(code); }

void stopWithRunTimeError(int number, const char* what) {
  std::fflush(stdout);
  char report[512];
  std::snprintf(report, sizeof report, "Runtime error %d: %s", number, what);
  std::fprintf(stderr, "%s\n", report);
  // A desktop user never sees standard error: the report waits in a box until it is read.
  if (desktopShown()) {
    SDL_CaptureMouse(SDL_FALSE);
    endWithTheBox();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ErrorBoxTitle, report, Window.window);
  }
  endWindowProgram(number);
}
