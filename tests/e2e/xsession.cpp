// A private X server, the window program in it, its input and its screenshots.
#include "tests/e2e/xsession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/png.h"
#include "tests/support/run.h"

namespace {
constexpr int ScreenW = 320, ScreenH = 200;
// The X server's screen; its middle is where the pointer waits when the program starts.
constexpr int RootW = 1280, RootH = 1024;

long long nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1'000'000;
}

int statusToCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The environment of this process with the entries given replacing those of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Starts argv in the child; the descriptors in the table are put in place first (-1 opens
// /dev/null there). Returns the child's pid, or -1 when fork failed.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& dir,
            const std::vector<std::pair<int, int>>& descriptors) {
  std::vector<char*> args = pointers(argv);
  std::vector<char*> envp = pointers(env);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe calls until exec.
  for (const auto& [from, to] : descriptors) {
    const int fd = from >= 0 ? from : open("/dev/null", O_RDWR);
    if (fd != to) {
      dup2(fd, to);
      close(fd);
    }
  }
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

// Waits for pid until deadline (a nowMs value); kills it when the time has run out.
Finished reap(pid_t pid, long long deadline) {
  Finished f;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      f.ended = true;
      f.exitCode = statusToCode(status);
      return f;
    }
    if (r < 0) return f;
    if (nowMs() >= deadline) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return f;
    }
    sleepMs(5);
  }
}

// A binary PPM (P6, maxval 255): its size and pixels; false when it is not one.
bool parsePpm(const std::string& data, int& w, int& h, const uint8_t*& pixels) {
  size_t at = 0;
  auto skipBlanks = [&] {
    for (;;) {
      while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
      if (at < data.size() && data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
      } else {
        return;
      }
    }
  };
  auto number = [&](int& n) {
    skipBlanks();
    if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return false;
    n = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
      n = n * 10 + (data[at++] - '0');
    return true;
  };
  if (data.compare(0, 2, "P6") != 0) return false;
  at = 2;
  int maxval = 0;
  if (!number(w) || !number(h) || !number(maxval) || maxval != 255) return false;
  ++at;  // the one blank after the header
  if (data.size() < at + static_cast<size_t>(w) * h * 3) return false;
  pixels = reinterpret_cast<const uint8_t*>(data.data() + at);
  return true;
}
}  // namespace

void sleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1'000'000L};
  nanosleep(&t, nullptr);
}

Finished runTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs) {
  int out[2];
  Finished f;
  if (pipe2(out, O_CLOEXEC) != 0) return f;
  const pid_t pid = spawn(argv, mergedEnvironment(env), "", {{-1, 0}, {out[1], 1}});
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return f;
  }
  const long long deadline = nowMs() + timeoutMs;
  char buffer[65536];
  for (;;) {
    const long long left = deadline - nowMs();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    f.out.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  const std::string captured = std::move(f.out);
  f = reap(pid, deadline);
  f.out = captured;
  return f;
}

PictureRect pictureRectFor(int w, int h) {
  PictureRect r;
  r.scale = std::min(w / ScreenW, h / ScreenH);
  r.x = (w - ScreenW * r.scale) / 2;
  r.y = (h - ScreenH * r.scale) / 2;
  return r;
}

Picture pictureOfDump(const std::vector<uint8_t>& dump) {
  Picture p;
  if (dump.size() != 64000 + 768) return p;
  const uint8_t* palette = dump.data() + 64000;
  p.resize(ScreenW * ScreenH * 3);
  for (int i = 0; i < ScreenW * ScreenH; ++i)
    for (int c = 0; c < 3; ++c) p[3 * i + c] = widenComponent(palette[3 * dump[i] + c]);
  return p;
}

int differingPixels(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return ScreenW * ScreenH;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3) n += std::memcmp(&a[i], &b[i], 3) != 0;
  return n;
}

bool writePicturePng(const Picture& p, const std::string& path) {
  if (p.size() != static_cast<size_t>(ScreenW * ScreenH * 3)) return false;
  const std::string ppm = path + ".ppm";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << ScreenW << " " << ScreenH << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
  }
  const Finished f = runTool({"convert", ppm, "png:" + path}, {}, 20000);
  std::remove(ppm.c_str());
  return f.ended && f.exitCode == 0;
}

// --- The X server --------------------------------------------------------------------------

bool XServer::start(const std::string& logPath, std::string* why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return *why = "no pipe", false;
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // -displayfd: the server takes the first free display number and writes it to
  // descriptor 3 once it accepts connections. Servers starting side by side try each
  // other's numbers, and one that tries a number in use unlinks that server's socket file
  // before it finds the number taken; the server that lost its file makes a new socket at
  // its next reset, and a client connecting just then is lost. -noreset: no resets (a
  // reset comes whenever the last client leaves, as each xdotool run does before the
  // program has connected); clients still reach the server through its abstract socket.
  const std::string screen = std::to_string(RootW) + "x" + std::to_string(RootH) + "x24";
  pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
               mergedEnvironment({}), "", {{-1, 0}, {-1, 1}, {log, 2}, {fds[1], 3}});
  close(fds[1]);
  if (log >= 0) close(log);
  if (pid_ < 0) {
    close(fds[0]);
    return *why = "fork failed", false;
  }
  std::string number;
  const long long deadline = nowMs() + 20000;
  char c;
  while (number.find('\n') == std::string::npos) {
    const long long left = deadline - nowMs();
    pollfd p{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    if (read(fds[0], &c, 1) != 1) break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    int status = 0;
    const bool gone = waitpid(pid_, &status, WNOHANG) == pid_;
    if (gone) pid_ = -1;
    stop();
    if (gone && statusToCode(status) == 127) return *why = "Xvfb is not installed", false;
    return *why = "Xvfb did not start (no display number within 20 s)", false;
  }
  number.pop_back();
  display_ = ":" + number;
  return true;
}

void XServer::stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  reap(pid_, nowMs() + 5000);  // killed outright when it has not ended by then
  pid_ = -1;
}

// --- The program in it ---------------------------------------------------------------------

std::vector<std::string> WindowProgram::environment() const {
  // The window must be the X server's, even on a desktop that also offers Wayland. The
  // software renderer shows exactly the pixels it is given, and without framebuffer
  // acceleration SDL puts them on the window with plain X requests: no OpenGL driver is
  // loaded, which keeps the program to one thread and keeps the leak checker of a
  // sanitizer build away from a driver that is unloaded before the check at exit.
  // The remembered settings are the test's own, never those of whoever runs it.
  const std::string config = "XDG_CONFIG_HOME=" + logDir_ + "/config";
  if (sdlDefaults_) return {"DISPLAY=" + server_.display(), "SDL_VIDEODRIVER=x11", config};
  return {"DISPLAY=" + server_.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
          "SDL_FRAMEBUFFER_ACCELERATION=0", config};
}

void WindowProgram::xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  runTool(argv, environment(), 10000);
}

bool WindowProgram::start(const std::vector<std::string>& args, int timeoutMs, std::string* why) {
  // The pointer in the middle of the screen, which is the middle of the centred window:
  // the program's first reading is then the driver's own start position.
  xdotool({"mousemove", std::to_string(RootW / 2), std::to_string(RootH / 2)});
  // Not the first start: the title carries no hint unless a test asks for one.
  if (!firstStart_) {
    mkdir((logDir_ + "/config").c_str(), 0700);
    mkdir((logDir_ + "/config/kelp-orbit").c_str(), 0700);
    std::ofstream settings(logDir_ + "/config/kelp-orbit/settings", std::ios::app);
  }
  std::vector<std::string> argv{KELP_WINDOW_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  const int out = open((logDir_ + "/kelp-orbit.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open((logDir_ + "/kelp-orbit.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = spawn(argv, mergedEnvironment(environment()), dir_, {{-1, 0}, {out, 1}, {err, 2}});
  if (out >= 0) close(out);
  if (err >= 0) close(err);
  if (pid_ < 0) return *why = "fork failed", false;
  final_ = Finished{};

  const long long deadline = nowMs() + timeoutMs;
  int w = 0, h = 0;
  while (window_.empty()) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      final_.ended = true;
      final_.exitCode = statusToCode(status);
      return *why = "kelp-orbit ended with code " + std::to_string(final_.exitCode) + " on display " +
                    server_.display() + " before its window was shown: " + errorOutput(),
             false;
    }
    if (nowMs() >= deadline) return *why = "no window \"Kelp Orbit\" within the time", false;
    const Finished f = runTool({"xdotool", "search", "--onlyvisible", "--name", "^Kelp Orbit( - .*)?$"},
                               environment(), 5000);
    std::istringstream ids(f.out);
    ids >> window_;
    // SDL may put a new window in place of the first one (for an OpenGL renderer): one that
    // is gone by the time its size is asked is not the window to watch.
    if (!window_.empty() && !windowSize(w, h)) window_.clear();
    if (window_.empty()) sleepMs(50);
  }
  width_ = w;
  height_ = h;
  rect_ = pictureRectFor(w, h);
  if (rect_.scale < 1) return *why = "the window is " + std::to_string(w) + "x" + std::to_string(h), false;
  return true;
}

bool WindowProgram::windowSize(int& w, int& h) const {
  const Finished geometry =
      runTool({"xdotool", "getwindowgeometry", "--shell", window_}, environment(), 5000);
  w = h = 0;
  std::istringstream lines(geometry.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) w = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) h = std::atoi(line.c_str() + 7);
  }
  return geometry.ended && geometry.exitCode == 0 && w > 0 && h > 0;
}

void WindowProgram::kill() {
  if (pid_ < 0) return;
  if (!final_.ended) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

void WindowProgram::signal(int number) const {
  if (pid_ >= 0 && !final_.ended) ::kill(pid_, number);
}

Finished WindowProgram::waitForExit(int timeoutMs) {
  if (pid_ >= 0 && !final_.ended) {
    final_ = reap(pid_, nowMs() + timeoutMs);
    // A program that did not end has been killed by reap.
    if (!final_.ended) pid_ = -1;
  }
  return final_;
}

std::string WindowProgram::errorOutput() const { return readText(logDir_ + "/kelp-orbit.err"); }

void WindowProgram::moveTo(int x, int y) {
  const int px = rect_.x + x * rect_.scale + rect_.scale / 2;
  const int py = rect_.y + y * rect_.scale + rect_.scale / 2;
  xdotool({"mousemove", "--window", window_, std::to_string(px), std::to_string(py)});
}

void WindowProgram::press(int xButton) { xdotool({"mousedown", std::to_string(xButton)}); }

void WindowProgram::release(int xButton) { xdotool({"mouseup", std::to_string(xButton)}); }

void WindowProgram::key(const std::string& name) { xdotool({"key", name}); }

void WindowProgram::type(const std::string& text) { xdotool({"type", "--delay", "30", text}); }

Picture WindowProgram::grab() {
  const Finished f = runTool({"import", "-window", window_, "-depth", "8", "ppm:-"}, environment(), 10000);
  int w = 0, h = 0;
  const uint8_t* pixels = nullptr;
  if (!f.ended || f.exitCode != 0 || !parsePpm(f.out, w, h, pixels)) return {};
  const PictureRect r = pictureRectFor(w, h);
  if (r.scale < 1) return {};
  Picture p(ScreenW * ScreenH * 3);
  for (int y = 0; y < ScreenH; ++y)
    for (int x = 0; x < ScreenW; ++x) {
      const int sx = r.x + x * r.scale + r.scale / 2, sy = r.y + y * r.scale + r.scale / 2;
      std::memcpy(&p[3 * (y * ScreenW + x)], pixels + 3 * (static_cast<size_t>(sy) * w + sx), 3);
    }
  return p;
}

bool WindowProgram::waitForPicture(const Picture& expected, const std::string& label, int timeoutMs,
                                   std::string* message) {
  const long long deadline = nowMs() + timeoutMs;
  Picture last;
  for (;;) {
    last = grab();
    if (!last.empty() && last == expected) return true;
    if (nowMs() >= deadline) break;
    sleepMs(40);
  }
  const std::string base = logDir_ + "/" + label;
  const bool kept =
      writePicturePng(last, base + "-actual.png") && writePicturePng(expected, base + "-expected.png");
  std::ostringstream m;
  m << label << ": the window did not show the expected picture within " << timeoutMs << " ms; ";
  if (last.empty())
    m << "no screenshot could be taken";
  else
    m << differingPixels(last, expected) << " pixels differ";
  if (kept) m << "; see " << base << "-actual.png and " << base << "-expected.png";
  *message = m.str();
  return false;
}

Picture WindowProgram::waitUntilStill(int quietMs, int timeoutMs) {
  const long long deadline = nowMs() + timeoutMs;
  Picture last = grab();
  long long since = nowMs();
  while (nowMs() < deadline) {
    sleepMs(40);
    Picture now = grab();
    if (now.empty() || now != last) {
      last = std::move(now);
      since = nowMs();
    } else if (nowMs() - since >= quietMs) {
      return last;
    }
  }
  return {};
}
