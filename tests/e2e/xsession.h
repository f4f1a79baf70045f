// The window program in a private X server, driven by synthetic mouse and keyboard input
// and watched through screenshots, for the end-to-end tests.
//
// Every test starts its own Xvfb (it picks a free display number itself), so tests can run
// side by side. Input goes through xdotool, which uses the server's test extension: the
// program receives the same events a real mouse and keyboard make. Screenshots are taken
// with ImageMagick's import and brought back to 320x200 by sampling the middle of every
// scaled pixel of the picture, whose place in the window is worked out from the window's
// size the way the window backend places it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// 320x200 pixels, three bytes (red, green, blue) each, row 0 first.
using Picture = std::vector<uint8_t>;

// What a finished child process left.
struct Finished {
  bool ended = false;  // false: still running when the time ran out (it has been killed)
  int exitCode = -1;   // the exit code, or 128 + signal
  std::string out;     // standard output, when it was captured
};

// Waits ms milliseconds.
void sleepMs(int ms);

// Runs argv with extra environment entries ("NAME=value") and waits at most timeoutMs;
// standard output is captured, standard error goes to the test's own.
Finished runTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs);

// The place of the 320x200 picture in a window of w x h pixels: the largest whole multiple
// that fits, centred; scale is 0 when not even 1x fits.
struct PictureRect {
  int x = 0, y = 0, scale = 0;
};
PictureRect pictureRectFor(int w, int h);

// The screen as a dump (64,000 indices, then 768 palette bytes of 6-bit values) shows it:
// every component widened to 8 bits as the window's colour registers do.
Picture pictureOfDump(const std::vector<uint8_t>& dump);
// Pixels at which two pictures differ.
int differingPixels(const Picture& a, const Picture& b);
// Writes a picture as a PNG (through ImageMagick); false when that failed.
bool writePicturePng(const Picture& p, const std::string& path);

// A private X server. start() gives false, with the reason in why, when none can be run;
// what the server writes goes to logPath.
class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() { stop(); }
  bool start(const std::string& logPath, std::string* why);
  // Ends the server; safe to call more than once.
  void stop();
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// kelp-orbit running in an X server, in a working directory of its own.
class WindowProgram {
 public:
  // The program runs in workDir; its output and the pictures of failed waits go to logDir.
  WindowProgram(const XServer& server, std::string workDir, std::string logDir)
      : server_(server), dir_(std::move(workDir)), logDir_(std::move(logDir)) {}
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;
  ~WindowProgram() { kill(); }

  // From now on the program starts with SDL's own choice of renderer, OpenGL where there is
  // one, as on a desktop; else with the software renderer and plain X requests.
  void useSdlDefaults() { sdlDefaults_ = true; }
  // From now on the program starts as if for the first time: no remembered settings.
  void asFirstStart() { firstStart_ = true; }
  // Starts the program with args and waits until its window is shown; false, with the
  // reason in why, when it did not come within timeoutMs.
  bool start(const std::vector<std::string>& args, int timeoutMs, std::string* why);
  // Kills the program if it still runs; safe to call more than once.
  void kill();
  // Sends the program a signal, if it still runs.
  void signal(int number) const;
  // Waits at most timeoutMs for the program to end by itself; one that does not is killed.
  Finished waitForExit(int timeoutMs);
  // What the program wrote to standard error so far.
  std::string errorOutput() const;

  // The pointer to the middle of the window pixels that show screen column x, row y
  // (0-based): the program's driver then reads x doubled and y.
  void moveTo(int x, int y);
  // Mouse buttons, by the X numbers: 1 left, 3 right.
  void press(int xButton);
  void release(int xButton);
  // A key by its X name ("Escape", "Return").
  void key(const std::string& name);
  // The characters of text as key strokes.
  void type(const std::string& text);
  // One xdotool command line, several commands and their sleeps chained in one process,
  // for input whose timing matters to a few milliseconds.
  void xdotoolChain(const std::vector<std::string>& args) { xdotool(args); }

  // The window's picture brought back to 320x200; empty when no screenshot could be taken.
  Picture grab();
  // Takes screenshots until one equals expected or timeoutMs has passed. On a timeout the
  // last screenshot and the expected picture are kept as PNGs in the log directory
  // and the message names them and the number of pixels that differ.
  bool waitForPicture(const Picture& expected, const std::string& label, int timeoutMs, std::string* message);
  // Takes screenshots until the picture has stayed the same for quietMs; gives the last
  // one, or an empty picture when that did not happen within timeoutMs.
  Picture waitUntilStill(int quietMs, int timeoutMs);

  const std::string& dir() const { return dir_; }
  const std::string& windowId() const { return window_; }
  // The window's size in pixels as it was shown.
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void xdotool(const std::vector<std::string>& args);
  // The size of the window found; false when it is gone or has none.
  bool windowSize(int& w, int& h) const;
  std::vector<std::string> environment() const;

  const XServer& server_;
  std::string dir_, logDir_;
  pid_t pid_ = -1;
  Finished final_;  // how the program ended, once it has
  std::string window_;
  int width_ = 0, height_ = 0;
  PictureRect rect_;
  bool sdlDefaults_ = false;
  bool firstStart_ = false;
};
