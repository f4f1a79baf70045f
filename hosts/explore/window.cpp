// The explorer's SDL2 window: its events turned into the engine's plain ones, the frame shown
// at the window's own pixels with the status line over it.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/screen.h"
#include "hosts/explore/explorer.h"
#include "platform/png.h"
#include "render/kernel.h"

#if KELP_CHECKED
#include <sanitizer/lsan_interface.h>

// The display libraries keep allocations to the end of the process (D-Bus connections,
// X11 and GL state); they are not ours to free, so the leak checker leaves them out.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker looks this function up by its name and reads one pattern a line, matched
  // against the names in an allocation's call stack.
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2\nleak:libGLX\nleak:libEGL\n"
         "leak:libGL.so\nleak:_dri.so\nleak:libglapi\nleak:libwayland\n";
}
// Keeps the checker from listing the suppressions it used at the end of a run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

// Opens an SDL window and runs the explorer's event loop in it until the user quits. A round of
// the loop waits briefly for input, hands the queued events to the session, ticks it, takes a new
// frame from the engine if there is one, and draws if something changed. Mouse positions arrive in
// window points and are turned into pixels first, since session and engine count in pixels. The
// engine's frame stays untouched: overlays go on a copy, which is uploaded to a streaming texture.
// Timings for the log run from the last input to the drawing that follows it.
constexpr char Title[] = "Kelp Orbit Explorer";
using Clock = std::chrono::steady_clock;
// The window is drawn at most this often; input is read between.
constexpr std::chrono::milliseconds FrameEvery{8};

// The size in real pixels, which on a scaled display is larger than the window's size in points.
// At least 1 each way, also when SDL fails and leaves the zeros.
ScreenSize pixelSizeOf(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

// Takes the keys that type no character of their own, and Enter. For others it returns false and
// leaves key alone; their characters arrive as SDL_TEXTINPUT, so one press is not handled twice.
bool keyOf(const SDL_Keysym& sym, ExploreKey& key) {
  switch (sym.sym) {
    case SDLK_LEFT: key = ExploreKey::Left; return true;
    case SDLK_RIGHT: key = ExploreKey::Right; return true;
    case SDLK_UP: key = ExploreKey::Up; return true;
    case SDLK_DOWN: key = ExploreKey::Down; return true;
    case SDLK_PAGEUP: key = ExploreKey::PageUp; return true;
    case SDLK_PAGEDOWN: key = ExploreKey::PageDown; return true;
    case SDLK_HOME: key = ExploreKey::Home; return true;
    case SDLK_BACKSPACE: key = ExploreKey::Backspace; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = ExploreKey::Enter; return true;
    case SDLK_ESCAPE: key = ExploreKey::Escape; return true;
    case SDLK_F1: key = ExploreKey::Help; return true;
    default: return false;
  }
}

// The Julia set of the point under the pointer, small, for the corner while J is held: the
// double kernel on this thread (a few milliseconds), in the program's bands.
void drawJuliaCorner(std::vector<uint32_t>& argb, ScreenSize size, const RenderView& view, double x, double y) {
  // A fifth of the window, 256 by 144 in one of 1280 by 720, but no smaller than 32 by 24.
  const ScreenSize corner{std::max(32, size.width / 5), std::max(24, size.height / 5)};
  // The corner lies 4 pixels from the edges and has a frame one pixel wide around it. With 8
  // pixels to spare both ways, the writes below stay inside argb without a test at each pixel.
  if (corner.width + 8 > size.width || corner.height + 8 > size.height) return;
  const DecimalPoint p = pointAt(view, x, y);
  RenderView julia;
  setViewValue(julia, ViewValue::JuliaX, p.x);
  setViewValue(julia, ViewValue::JuliaY, p.y);
  julia.julia = true;
  julia.limit = 250;
  // Fitted to the corner's size before the kernel is made, so that the kernel's rows are as wide
  // as the counts buffer expects.
  julia = viewOnScreen(julia, corner);
  const std::unique_ptr<Kernel> kernel = makeDoubleKernel(julia);
  std::vector<uint32_t> counts(static_cast<size_t>(corner.width) * static_cast<size_t>(corner.height));
  KernelRows rows;
  rows.counts = counts.data();
  kernel->countRows(0, corner.height, rows);
  const int left = size.width - corner.width - 4, top = 4;
  // From -1 up to and including the size: the extra row or column on each side is the frame.
  for (int j = -1; j <= corner.height; ++j)
    for (int i = -1; i <= corner.width; ++i) {
      uint32_t colour = 0xFFF0F0F0u;  // the frame
      if (i >= 0 && j >= 0 && i < corner.width && j < corner.height) {
        const uint8_t c = colourOfCount(counts[static_cast<size_t>(j) * static_cast<size_t>(corner.width) +
                                               static_cast<size_t>(i)], julia.limit);
        // The palette holds three components a colour, so colour c starts at 3 * c.
        colour = 0xFF000000u | (uint32_t{widenComponent(DefaultPalette[3 * c])} << 16) |
                 (uint32_t{widenComponent(DefaultPalette[3 * c + 1])} << 8) | widenComponent(DefaultPalette[3 * c + 2]);
      }
      argb[static_cast<size_t>(top + j) * static_cast<size_t>(size.width) + static_cast<size_t>(left + i)] = colour;
    }
}

}  // namespace

// Returns 1 when display, window or renderer cannot be had, undoing what was opened up to then,
// and 0 after a normal end.
int runWindow(const ExploreRequest& request) {
  const bool opened = SDL_Init(SDL_INIT_VIDEO) == 0;
  // Where no real display is found SDL falls back on drivers that show nothing (offscreen,
  // dummy): a window nobody sees is no use, unless one of them was asked for by name.
  const char* named = std::getenv("SDL_VIDEODRIVER");
  const char* driver = opened ? SDL_GetCurrentVideoDriver() : nullptr;
  // With SDL_VIDEODRIVER=dummy the driver was asked for by name and the window opens; when SDL
  // picks dummy by itself, the program ends with a message.
  const bool invisible = driver != nullptr &&
                         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                         !(named != nullptr && std::strcmp(named, driver) == 0);
  if (!opened || invisible) {
    std::fprintf(stderr, "kelp-orbit-explore: cannot open the display: %s\n",
                 opened ? "no display found" : SDL_GetError());
    if (opened) SDL_Quit();
    return 1;
  }
  const ScreenSize asked = screenOf(request.view);
  SDL_Window* window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, asked.width,
                                        asked.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::fprintf(stderr, "kelp-orbit-explore: no window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // Where there is no accelerated renderer, SDL's software one does the same work.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "kelp-orbit-explore: no renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  // The renderer's pixels and the window's points are kept side by side, because their ratio is
  // what turns mouse positions into pixels.
  ScreenSize pixels = pixelSizeOf(renderer);
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window, &pointsW, &pointsH);
  SDL_Texture* texture = nullptr;
  ScreenSize textureSize{};

  int code = 0;
  {
    // The block around engine and session ends them before the renderer, the window and SDL are
    // taken down.
    ExploreEngine engine(request.threads);
    engine.setColours(request.colours);
    engine.setAutoLimit(request.autoLimit);
    // The asked size was in points; the view is fitted to the pixels the window really got.
    ExploreSession session(engine, viewOnScreen(request.view, pixels));
    std::vector<uint32_t> frame;
    ScreenSize frameSize{};
    // Starts in the middle, so a wheel turned before the mouse has moved zooms about the centre.
    double pointerX = pixels.width / 2.0, pointerY = pixels.height / 2.0;
    bool fullScreen = false, ctrl = false, juliaHeld = false;
    Clock::time_point inputAt = Clock::now(), lastDraw{};
    // Set along with inputAt when input comes and cleared by the next drawing, so previewMs
    // measures the first picture after the input and not later ones.
    bool previewPending = true;
    double previewMs = 0.0;
    int64_t logged = 0;
    bool running = true, dirty = true;
    // A window 1280 points wide with 2560 pixels gives 2, so the mouse at 300 points is at pixel
    // 600.
    auto scaleX = [&] { return static_cast<double>(pixels.width) / std::max(pointsW, 1); };
    auto scaleY = [&] { return static_cast<double>(pixels.height) / std::max(pointsH, 1); };
    while (running) {
      SDL_Event e;
      // Short waits keep an animation or a computation's new frames flowing; at rest 30 ms saves
      // processor time, and an event still ends the wait at once.
      const int wait = session.busy() || !engine.atRest() ? 2 : 30;
      bool got = SDL_WaitEventTimeout(&e, wait) != 0;
      // The queue is emptied before the tick and the drawing, so a burst of mouse movements costs
      // one frame and not one each.
      while (got) {
        ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        switch (e.type) {
          case SDL_QUIT: running = false; break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
              // Points and pixels are both read again, as a move to a display of another scale can
              // change one without the other.
              SDL_GetWindowSize(window, &pointsW, &pointsH);
              pixels = pixelSizeOf(renderer);
              session.resize(pixels);
              inputAt = Clock::now(), previewPending = true;
            }
            dirty = true;
            break;
          case SDL_MOUSEMOTION:
            pointerX = e.motion.x * scaleX(), pointerY = e.motion.y * scaleY();
            session.motion(pointerX, pointerY);
            // Moving with no button held does not restart the timing, or a passing pointer would
            // spoil the measured times.
            if (e.motion.state != 0) inputAt = Clock::now(), previewPending = true;
            break;
          case SDL_MOUSEWHEEL: {
            // Touchpads and fine wheels report parts of a notch; where the precise value is zero
            // the whole notches are used.
            const double notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : e.wheel.y;
            // With a flipped direction SDL reports the opposite sign, and this turns it back.
            const double sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            session.wheel(pointerX, pointerY, sign * notches, shift);
            inputAt = Clock::now(), previewPending = true;
            break;
          }
          case SDL_MOUSEBUTTONDOWN:
            pointerX = e.button.x * scaleX(), pointerY = e.button.y * scaleY();
            // Captured, so a drag goes on when the pointer leaves the window and its release is
            // still seen. The button's release ends the capture.
            SDL_CaptureMouse(SDL_TRUE);
            if (e.button.button == SDL_BUTTON_LEFT) {
              // The second press of a pair comes with clicks 2; its first press has already gone
              // to the session as a plain one.
              if (e.button.clicks == 2) session.doubleClick(pointerX, pointerY);
              else session.press(pointerX, pointerY, shift);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
              session.rightClick(pointerX, pointerY);
            }
            inputAt = Clock::now(), previewPending = true;
            break;
          case SDL_MOUSEBUTTONUP:
            SDL_CaptureMouse(SDL_FALSE);
            if (e.button.button == SDL_BUTTON_LEFT) session.release(e.button.x * scaleX(), e.button.y * scaleY());
            break;
          case SDL_MULTIGESTURE:
            if (e.mgesture.numFingers == 2 && e.mgesture.dDist != 0.0f) {
              // SDL gives the fingers' centre as a share of the touch surface, 0 to 1. The
              // exponential makes spreading and closing undo each other: a change of 0.1 zooms by
              // about 1.49, and -0.1 by about 0.67.
              session.pinch(e.mgesture.x * pixels.width, e.mgesture.y * pixels.height,
                            std::exp(4.0 * e.mgesture.dDist));
              inputAt = Clock::now(), previewPending = true;
            }
            break;
          case SDL_KEYDOWN: {
            // Handled before the other keys and kept from the session, which has no part in the
            // window's mode.
            if (e.key.keysym.sym == SDLK_F11) {
              fullScreen = !fullScreen;
              SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
              break;
            }
            if (ctrl && e.key.keysym.sym == SDLK_c) {
              SDL_SetClipboardText(session.viewLine().c_str());
              break;
            }
            // Passed on from here because the text branch below drops characters while Ctrl is
            // held.
            if (ctrl && e.key.keysym.sym == SDLK_s) {
              session.key(ExploreKey::Char, 's', true, pointerX, pointerY);
              break;
            }
            if (ctrl && e.key.keysym.sym == SDLK_q) {
              running = false;
              break;
            }
            // J held shows the pointer's Julia set in a corner; let go, it becomes the view.
            if (e.key.keysym.sym == SDLK_j && !ctrl) {
              // A view that is already a Julia set shows no corner. Key repeat comes through here
              // again and sets the same value.
              juliaHeld = !session.current().julia;
              break;
            }
            ExploreKey key;
            if (keyOf(e.key.keysym, key)) {
              session.key(key, 0, ctrl, pointerX, pointerY);
              inputAt = Clock::now(), previewPending = true;
            }
            break;
          }
          case SDL_KEYUP:
            // The session gets its 'j' when the key is let go, with the pointer where it is by
            // then. With a prompt open the letter belongs to the typed text instead.
            if (e.key.keysym.sym == SDLK_j && !ctrl && session.prompt().empty()) {
              juliaHeld = false;
              session.key(ExploreKey::Char, 'j', false, pointerX, pointerY);
              inputAt = Clock::now(), previewPending = true;
            }
            break;
          case SDL_TEXTINPUT:
            // Printable ASCII goes to the session one character at a time; spaces and the bytes of
            // other UTF-8 characters are dropped. J is held back unless a prompt is open, since
            // its key-up event sends it and it would otherwise count twice.
            if (!ctrl)
              for (const char* c = e.text.text; *c != 0; ++c)
                if (*c > ' ' && *c < 127 && ((*c != 'j' && *c != 'J') || !session.prompt().empty()))
                  session.key(ExploreKey::Char, *c, false, pointerX, pointerY);
            inputAt = Clock::now(), previewPending = true;
            break;
          default: break;
        }
        dirty = true;
        got = SDL_PollEvent(&e) != 0;
      }
      const auto now = Clock::now();
      session.tick(now);
      if (engine.takeFrame(frame, frameSize)) dirty = true;
      if (juliaHeld) dirty = true;
      // A frame that comes too early is put off, not lost: dirty stays true and a later round
      // draws it. 8 ms allows at most 125 drawings a second.
      if (!dirty || now - lastDraw < FrameEvery) continue;
      // The picture's own pixels, the status line drawn over a copy of them.
      std::vector<uint32_t> shown = frame;
      // Shading quarters the brightness of what lies under it, so drawing into frame itself would
      // make the band darker with every redraw until a new frame came.
      if (request.status && !shown.empty()) drawStatus(shown, frameSize, engine.status(), session, 0.0);
      // After a resize the frame may still have the old size while the pointer is already in new
      // pixels; the corner waits until the two agree.
      if (juliaHeld && !shown.empty() && frameSize == screenOf(session.current()))
        drawJuliaCorner(shown, frameSize, session.current(), pointerX, pointerY);
      // A texture's size is fixed once it is made, so a frame of another size needs a new one.
      if (texture == nullptr || !(textureSize == frameSize)) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    std::max(frameSize.width, 1), std::max(frameSize.height, 1));
        textureSize = frameSize;
      }
      if (texture != nullptr && !shown.empty())
        SDL_UpdateTexture(texture, nullptr, shown.data(), frameSize.width * 4);
      SDL_RenderClear(renderer);
      // With no rectangles given, the texture fills the window, so a frame of the old size is
      // stretched until the next one arrives.
      if (texture != nullptr) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      lastDraw = Clock::now();
      dirty = false;
      if (previewPending) {
        previewMs = std::chrono::duration<double, std::milli>(lastDraw - inputAt).count();
        previewPending = false;
      }
      const EngineStatus st = engine.status();
      // The count alone is not enough: the line waits until engine and session are both idle, so a
      // view passed through on the way is not logged.
      if (request.log && st.restCount != logged && engine.atRest() && !session.busy()) {
        logged = st.restCount;
        const double exact = std::chrono::duration<double, std::milli>(Clock::now() - inputAt).count();
        std::printf("%s\n", logLine(st.view, previewMs, exact).c_str());
        std::fflush(stdout);
      }
    }
  }
#if KELP_CHECKED
  // Before the display closes: closing unloads the GL driver, whose allocations would then
  // have no library's name to be left out by.
  __lsan_do_leak_check();
#endif
  // The texture goes first, since destroying the renderer frees its textures as well and would
  // leave this pointer dangling.
  if (texture != nullptr) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}
