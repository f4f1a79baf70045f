// The window's own conveniences on SDL's dummy display: F12 screenshots and Shift+F12
// posters of the plot with their title message, the icon, the size and fullscreen the window opens with, and
// the mouse mapping through fullscreen and the 4:3 shape.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fractal/params.h"
#include "fractal/plot.h"
#include "gfx/screen.h"
#include "hosts/window/icon.h"
#include "hosts/window/screenshot.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "render/colouring.h"
#include "render/kernel.h"
#include "render/viewfile.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/window_input.h"
#include "ui/images.h"

using namespace kelp::driver;
using namespace kelp::fractal;
using namespace kelp::window;

namespace {
// The view a picture carries, read as the renderer reads it; the start-up view when none.
RenderView viewCarriedBy(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text, reason;
  RenderView view;
  EXPECT_TRUE(viewTextOfPng(bytes.data(), bytes.size(), text)) << path << " carries no view";
  EXPECT_TRUE(readViewFileText(text, view, reason)) << reason;
  return view;
}
}  // namespace

namespace {

// The title's separator: plain ASCII, since X11 titles in the C locale lose anything else.
const std::string Dash = " - ";

std::string title() { return SDL_GetWindowTitle(Window.window); }

// A key that the host repeats while it is held.
void repeatedKeyDown(SDL_Keycode key) {
  SDL_Event e = keyDownEvent(key);
  e.key.repeat = 1;
  pushEvent(e);
}

void handleResize() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  handleEvent(e);
}

bool fullscreen() { return (SDL_GetWindowFlags(Window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// A window at 3x in a fresh working directory, a palette of distinct colours and a screen
// that uses every index.
class WindowConveniences : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    scratch = std::make_unique<ScratchDir>();
    dir = scratch->path();
    char* here = getcwd(nullptr, 0);
    ASSERT_NE(here, nullptr);
    before = here;
    std::free(here);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Window.startScale = 0;
    Window.startFullscreen = false;
    setGraphicsMode();
    SDL_SetWindowFullscreen(Window.window, 0);
    SDL_SetWindowSize(Window.window, 960, 600);
    drainEvents();
    Window.tallPixels = false;
    handleResize();
    Keyboard = KeyboardBuffer{};
    KeysBuffered = 0;
    KeyCountdown = 1;
    resetMouse();
    for (int i = 0; i < 256; ++i) {
      palette[3 * i] = static_cast<uint8_t>(i % 64);
      palette[3 * i + 1] = static_cast<uint8_t>((i * 7 + 3) % 64);
      palette[3 * i + 2] = static_cast<uint8_t>(63 - i / 4);
    }
    loadPalette(palette);
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        SCREEN_AT(y * ScreenWidth + x) = static_cast<uint8_t>(x * 3 + y * 5);
  }

  void TearDown() override {
    restoreTitleWhenDue(UINT64_MAX);
    EXPECT_EQ(chdir(before.c_str()), 0);
    scratch.reset();
    Window.startScale = 0;
    Window.startFullscreen = false;
  }

  // The named screenshot holds Screen's indices and the registers widened as shown.
  void expectScreenshotOfScreen(const std::string& name) {
    const PngPicture pic = readPng(dir + "/" + name);
    ASSERT_TRUE(pic.ok) << name;
    EXPECT_EQ(pic.width, 320u);
    EXPECT_EQ(pic.height, 200u);
    EXPECT_EQ(pic.bitDepth, 8);
    EXPECT_EQ(pic.colourType, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(pic.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      const uint32_t shown = registerColour(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
      EXPECT_EQ(pic.palette[i].red, (shown >> 16) & 0xFF) << i;
      EXPECT_EQ(pic.palette[i].green, (shown >> 8) & 0xFF) << i;
      EXPECT_EQ(pic.palette[i].blue, shown & 0xFF) << i;
    }
    ASSERT_EQ(pic.pixels.size(), ScreenBytes);
    EXPECT_EQ(std::memcmp(pic.pixels.data(), Screen, ScreenBytes), 0);
  }

  std::unique_ptr<ScratchDir> scratch;
  std::string dir, before;
  Palette palette;
};

TEST_F(WindowConveniences, F12SavesTheScreenAndTheTitleSaysSo) {
  text("a");
  keyDown(SDLK_F12);
  text("b");
  drainEvents();
  expectScreenshotOfScreen("KELP0001.PNG");
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + dir + "/KELP0001.PNG");
  // The screenshot carries the view of the plot on it, for the renderer to draw larger.
  const RenderView carried = viewCarriedBy(dir + "/KELP0001.PNG");
  const RenderView plotted = viewOfParams(PlottedParams);
  EXPECT_EQ(carried.centreX, plotted.centreX);
  EXPECT_EQ(carried.zoom, plotted.zoom);
  EXPECT_EQ(carried.limit, plotted.limit);
  EXPECT_EQ(carried.width, 180);
  // The program sees the keys around it, never F12.
  ASSERT_EQ(KeysBuffered, 2);
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(readKey(), 'b');
  // A held F12 repeats; that saves nothing more.
  repeatedKeyDown(SDLK_F12);
  drainEvents();
  EXPECT_FALSE(exists(dir + "/KELP0002.PNG"));
  // What is on the screen now goes into the next one, under the next name.
  SCREEN_AT(0) = 200;
  SCREEN_AT(63999) = 255;
  keyDown(SDLK_F12, KMOD_LCTRL);
  drainEvents();
  expectScreenshotOfScreen("KELP0002.PNG");
  EXPECT_EQ(readPng(dir + "/KELP0001.PNG").pixels.at(0), 0) << "the first one is kept as it was";
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + dir + "/KELP0002.PNG");
  EXPECT_EQ(KeysBuffered, 0);
}

TEST_F(WindowConveniences, ShiftF12SavesTheLastPlotsViewAtPosterSize) {
  // A Julia view plotted, then the settings moved on: the poster keeps the plot's.
  FractalParams plotted;
  plotted.juliaMode = FractalMode::Julia;
  plotted.juliaX = -0.8;
  plotted.juliaY = 0.156;
  plotted.iterationLimit = 40;
  plotted.magnification = 2;
  PlottedParams = plotted;
  Params = FractalParams{};
  writeBytes(dir + "/KELP0001.PNG", {1});
  keyDown(SDLK_F12, KMOD_LSHIFT);
  drainEvents();
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved the plot at 1800x1800 as " + dir + "/KELP0002.PNG");
  const PngPicture pic = readPng(dir + "/KELP0002.PNG");
  ASSERT_TRUE(pic.ok);
  ASSERT_EQ(pic.width, 1800u);
  ASSERT_EQ(pic.height, 1800u);
  RenderView view = viewOfParams(plotted);
  view.width = view.height = 1800;
  std::vector<uint32_t> counts(1800 * 1800);
  scalarCounts(view, mapView(view), 0, 1800, counts.data());
  std::vector<uint8_t> colours(counts.size());
  coloursOfCounts(counts.data(), counts.size(), view.limit, colours.data());
  EXPECT_TRUE(pic.pixels == colours);
  const RenderView carried = viewCarriedBy(dir + "/KELP0002.PNG");
  EXPECT_TRUE(carried.julia);
  EXPECT_EQ(carried.juliaX, -0.8);
  EXPECT_EQ(carried.limit, 40);
  EXPECT_EQ(carried.width, 1800);
  // The program's palette, widened as the window widens it; not the registers of the moment.
  ASSERT_EQ(pic.palette.size(), 256u);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(pic.palette[i].green, widenComponent(DefaultPalette[3 * i + 1])) << i;
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KELP0001.PNG", "KELP0002.PNG"}));
  EXPECT_EQ(KeysBuffered, 0);
}

// A Shift+F12 killed while the poster is drawn claims no name and leaves nothing.
TEST_F(WindowConveniences, AShiftF12KilledHalfWayLeavesNothing) {
  const pid_t pid = fork();
  if (pid == 0) {
    takePlotPoster();
    _exit(0);
  }
  // Killed once it writes in the folder, unnamed or not, mid-picture.
  auto writing = [&] {
    std::error_code failed;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed))
      if (std::filesystem::read_symlink(fd.path(), failed).string().rfind(dir + "/", 0) == 0) return true;
    return false;
  };
  for (int waited = 0; !writing() && waited < 10000; waited += 1) usleep(1000);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the poster was done before the kill";
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{});
}

// A name that is not UTF-8 is shown with its bytes escaped; SDL would refuse it as a title.
TEST_F(WindowConveniences, AFolderNotInUtf8IsShownEscaped) {
  const std::string folder = dir + "/Bilder-\xff\xfe";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  keyDown(SDLK_F12);
  drainEvents();
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + dir + "/Bilder-\\xff\\xfe/KELP0001.PNG");
  EXPECT_TRUE(exists(folder + "/KELP0001.PNG"));
}

TEST(WindowTitle, WhatATitleOrATerminalCannotShowIsEscaped) {
  struct Case {
    std::string text;
    size_t most;
    std::string shown;
  };
  const Case cases[] = {
      {"saved /home/u/KELP0001.PNG", 100, "saved /home/u/KELP0001.PNG"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a", 100, "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8a"},
      {"\x1b]0;OWNED\x07\t\x7f", 100, "\\x1b]0;OWNED\\x07\\x09\\x7f"},
      {"\xc2\x9b" "2J", 100, "\\xc2\\x9b2J"},                   // a C1 control
      {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", 100,        // overlong, surrogate, past U+10FFFF
       "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
      {"\xe2\x82", 100, "\\xe2\\x82"},                          // cut short
      {"abcdef", 4, "abcd..."},
      {"ab\xc3\xa9", 3, "ab\\xc3..."},                            // a sequence cut by the limit
  };
  for (const Case& c : cases) EXPECT_EQ(printableText(c.text, c.most), c.shown) << c.text;
}

TEST_F(WindowConveniences, ScreenshotsNeverReplaceWhatIsThere) {
  // Each name taken in its own way: a file, a directory, a link to nowhere (which must not
  // be followed, or the file it names would be made).
  struct Taken {
    int number;
    char kind;  // 'f' file, 'd' directory, 'l' dangling link
  };
  struct Case {
    std::vector<Taken> taken;
    std::string first, second;
  };
  const Case cases[] = {
      {{}, "KELP0001.PNG", "KELP0002.PNG"},
      {{{1, 'f'}}, "KELP0002.PNG", "KELP0003.PNG"},
      {{{1, 'f'}, {3, 'f'}}, "KELP0002.PNG", "KELP0004.PNG"},  // the first free, then the next free
      {{{1, 'd'}, {2, 'l'}, {3, 'f'}}, "KELP0004.PNG", "KELP0005.PNG"},
      {{{2, 'f'}}, "KELP0001.PNG", "KELP0003.PNG"},
  };
  for (const Case& c : cases) {
    const std::string sub = dir + "/case" + c.first + c.second + std::to_string(c.taken.size());
    ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
    ASSERT_EQ(chdir(sub.c_str()), 0);
    std::vector<std::string> names;
    for (const Taken& t : c.taken) {
      char name[16];
      std::snprintf(name, sizeof name, "KELP%04d.PNG", t.number);
      names.push_back(name);
      if (t.kind == 'f') std::ofstream(name) << "keep " << name;
      if (t.kind == 'd') {
        ASSERT_EQ(mkdir(name, 0777), 0);
      }
      if (t.kind == 'l') {
        ASSERT_EQ(symlink("elsewhere.png", name), 0);
      }
    }
    keyDown(SDLK_F12);
    drainEvents();
    EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + sub + "/" + c.first) << sub;
    keyDown(SDLK_F12);
    drainEvents();
    EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + sub + "/" + c.second) << sub;
    EXPECT_TRUE(readPng(sub + "/" + c.first).ok) << c.first;
    EXPECT_TRUE(readPng(sub + "/" + c.second).ok) << c.second;
    for (size_t i = 0; i < c.taken.size(); ++i) {
      if (c.taken[i].kind == 'f') {
        EXPECT_EQ(readText(sub + "/" + names[i]), "keep " + names[i]);
      }
      if (c.taken[i].kind == 'd') {
        struct stat st;
        EXPECT_TRUE(stat((sub + "/" + names[i]).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
      }
    }
    EXPECT_FALSE(exists(sub + "/elsewhere.png"));
  }
}

TEST_F(WindowConveniences, AFailedScreenshotSaysWhyAndTheProgramGoesOn) {
  // The working directory is gone: nothing can be created in it.
  const std::string gone = dir + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0777), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  keyDown(SDLK_F12);
  text("x");
  drainEvents();
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "cannot save a screenshot: No such file or directory");
  EXPECT_EQ(readKey(), 'x');
  poll();
  // Every name taken.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (int n = 1; n <= MaxScreenshots; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "KELP%04d.PNG", n);
    std::fclose(std::fopen(name, "w"));
  }
  keyDown(SDLK_F12);
  drainEvents();
  EXPECT_EQ(title(),
            "Kelp Orbit" + Dash + "cannot save a screenshot: every name up to KELP9999.PNG is taken");
  EXPECT_FALSE(exists(dir + "/KELP10000.PNG"));
  EXPECT_EQ(readText(dir + "/KELP0001.PNG"), "");
}

TEST_F(WindowConveniences, TheTitleComesBackAfterAFewSeconds) {
  const uint64_t pressed = nowNanos();
  keyDown(SDLK_F12);
  drainEvents();
  ASSERT_TRUE(TitleNote.shown);
  EXPECT_GE(TitleNote.untilNs, pressed + TitleMessageNanos);
  // A second screenshot while the first is reported replaces the message, not the title.
  keyDown(SDLK_F12);
  drainEvents();
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + dir + "/KELP0002.PNG");
  restoreTitleWhenDue(TitleNote.untilNs - 1);
  EXPECT_EQ(title(), "Kelp Orbit" + Dash + "saved " + dir + "/KELP0002.PNG");
  // Time is up: the next frame the program shows gives the title back.
  TitleNote.untilNs = nowNanos();
  SCREEN_AT(5) = 9;
  poll();
  EXPECT_EQ(title(), "Kelp Orbit");
  EXPECT_FALSE(TitleNote.shown);
}

TEST(WindowIcon, IsTheStartIconThroughTheDefaultPaletteAtFourTimesCentred) {
  SDL_Surface* icon = makeIconSurface(StartIconMandelbrot, 23, 20, IconScale, IconSide, DefaultPalette);
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  ASSERT_EQ(icon->w, 96);
  ASSERT_EQ(icon->h, 96);
  ASSERT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);
  // 92x80 in 96x96: two columns left and right, eight rows above and below.
  int mismatches = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint32_t got =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(icon->pixels) + y * icon->pitch)[x];
      uint32_t want = 0;
      if (x >= 2 && x < 94 && y >= 8 && y < 88) {
        const uint8_t index = StartIconMandelbrot[(y - 8) / 4 * 23 + (x - 2) / 4];
        const uint8_t* c = DefaultPalette + 3 * index;
        want = 0xFF000000u | widenComponent(c[0]) << 16 | widenComponent(c[1]) << 8 | widenComponent(c[2]);
      }
      if (got != want && ++mismatches <= 5)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " " << want;
    }
  // The set's black body and its coloured rim both show: it is the picture, not a blank.
  const auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(icon->pixels) + y * icon->pitch)[x];
  };
  EXPECT_EQ(at(2 + 4 * 7, 8 + 4 * 12), 0xFF000000u);    // row 12, column 7: the body (index 0)
  EXPECT_NE(at(2 + 4 * 8, 8 + 4 * 2) & 0xFFFFFFu, 0u);  // row 2, column 8: the rim
  SDL_FreeSurface(icon);
}

TEST(WindowIcon, TransparentWhereTheImageIsAndAroundIt) {
  const uint8_t image[2 * 3] = {1, 255, 2, 255, 0, 255};  // 3 wide, 2 high
  Palette p = {};
  p[3] = 63;            // 1: red
  p[3 * 2 + 2] = 63;    // 2: blue
  p[3 * 255 + 1] = 63;  // 255 would be green, were it not transparent
  SDL_Surface* icon = makeIconSurface(image, 3, 2, 2, 8, p);
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  // 6x4 centred in 8x8: one column either side, two rows above and below.
  const char* const want[8] = {"........", "........", ".RR..BB.", ".RR..BB.",
                               "...KK...", "...KK...", "........", "........"};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t got =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(icon->pixels) + y * icon->pitch)[x];
      const uint32_t expected = want[y][x] == 'R'   ? 0xFFFF0000u
                                : want[y][x] == 'B' ? 0xFF0000FFu
                                : want[y][x] == 'K' ? 0xFF000000u
                                                    : 0u;
      EXPECT_EQ(got, expected) << x << "," << y;
    }
  SDL_FreeSurface(icon);
}

TEST_F(WindowConveniences, OpensAtTheAskedScaleOrFullscreen) {
  struct Case {
    int scale;
    bool full;
    int w, h;          // the window
    SDL_Rect picture;  // in the output
    int leftW, leftH;  // the window after Alt+Enter leaves fullscreen
  };
  // The dummy display is 1024x768.
  const Case cases[] = {
      {1, false, 320, 200, {0, 0, 320, 200}, 0, 0},
      {2, false, 640, 400, {0, 0, 640, 400}, 0, 0},
      {3, false, 960, 600, {0, 0, 960, 600}, 0, 0},
      {0, true, 1024, 768, {32, 84, 960, 600}, 960, 600},  // 3x fits the desktop
      {2, true, 1024, 768, {32, 84, 960, 600}, 640, 400},
  };
  for (const Case& c : cases) {
    setTextMode();
    Window.startScale = c.scale;
    Window.startFullscreen = c.full;
    setGraphicsMode();
    drainEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(Window.window, &w, &h);
    EXPECT_EQ(w, c.w) << c.scale << " " << c.full;
    EXPECT_EQ(h, c.h) << c.scale << " " << c.full;
    EXPECT_EQ(fullscreen(), c.full) << c.scale;
    EXPECT_EQ(Window.picture.x, c.picture.x) << c.scale << " " << c.full;
    EXPECT_EQ(Window.picture.y, c.picture.y) << c.scale << " " << c.full;
    EXPECT_EQ(Window.picture.w, c.picture.w) << c.scale << " " << c.full;
    EXPECT_EQ(Window.picture.h, c.picture.h) << c.scale << " " << c.full;
    if (c.full) {
      keyDown(SDLK_RETURN, KMOD_LALT);
      drainEvents();
      SDL_GetWindowSize(Window.window, &w, &h);
      EXPECT_FALSE(fullscreen()) << c.scale;
      EXPECT_EQ(w, c.leftW) << c.scale;
      EXPECT_EQ(h, c.leftH) << c.scale;
      EXPECT_EQ(Window.picture.w, c.leftW) << c.scale;
    }
  }
}

TEST_F(WindowConveniences, MouseFollowsFullscreenAndThe43Shape) {
  struct Step {
    SDL_Keycode key;  // pressed first; 0 for none
    uint16_t mod;
    bool full, tall;
    SDL_Rect picture;
    int px, py;    // an output point
    int16_t x, y;  // what the driver says there
  };
  // Fullscreen on the 1024x768 dummy display: 3x is 960x600 square, 960x720 in the 4:3 shape.
  const Step steps[] = {
      {SDLK_RETURN, KMOD_LALT, true, false, {32, 84, 960, 600}, 32 + 480, 84 + 300, 320, 100},
      {SDLK_F11, 0, true, true, {32, 24, 960, 720}, 32 + 480, 24 + 360, 320, 100},
      {0, 0, true, true, {32, 24, 960, 720}, 32, 24 + 719, 0, 199},
      {0, 0, true, true, {32, 24, 960, 720}, 32 + 959, 23, 638, 0},  // in the bar above
      {SDLK_F11, 0, true, false, {32, 84, 960, 600}, 32 + 959, 84, 638, 0},
      {0, 0, true, false, {32, 84, 960, 600}, 31, 84 + 599, 0, 199},  // in the bar left
  };
  for (const Step& s : steps) {
    if (s.key) keyDown(s.key, s.mod);
    drainEvents();
    EXPECT_EQ(fullscreen(), s.full) << s.px << "," << s.py;
    EXPECT_EQ(Window.tallPixels, s.tall) << s.px << "," << s.py;
    EXPECT_EQ(Window.picture.x, s.picture.x) << s.px << "," << s.py;
    EXPECT_EQ(Window.picture.y, s.picture.y) << s.px << "," << s.py;
    EXPECT_EQ(Window.picture.w, s.picture.w) << s.px << "," << s.py;
    EXPECT_EQ(Window.picture.h, s.picture.h) << s.px << "," << s.py;
    motion(s.px, s.py);
    const DriverMouse m = poll();
    EXPECT_EQ(m.x, s.x) << s.px << "," << s.py;
    EXPECT_EQ(m.y, s.y) << s.px << "," << s.py;
  }
  keyDown(SDLK_RETURN, KMOD_RALT);
  drainEvents();
  EXPECT_FALSE(fullscreen());
  EXPECT_EQ(KeysBuffered, 0);
}

}  // namespace
