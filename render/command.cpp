// kelp-orbit-render's command line: the view of a parameter file or the start-up view,
// changed by options, rendered to a picture file with a progress bar and a summary.
#include "render/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "platform/filehead.h"
#include "render/kernel.h"
#include "render/picture.h"

namespace {

constexpr char Program[] = "kelp-orbit-render";
constexpr int ExitFileError = 1;
constexpr int ExitUsage = 2;
constexpr int32_t MaxThreads = 4096;

// A whole decimal number, nothing before or after it.
template <typename T>
std::optional<T> numberOf(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

// "X,Y": two finite reals.
std::optional<std::pair<double, double>> pointOf(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = numberOf<double>(text.substr(0, comma));
  const auto y = numberOf<double>(text.substr(comma + 1));
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  return std::pair{*x, *y};
}

// "W" for a square or "WxH", each 1 to MaxRenderSide.
std::optional<std::pair<int32_t, int32_t>> sizeOf(std::string_view text) {
  const size_t x = text.find('x');
  const auto w = numberOf<int32_t>(text.substr(0, x));
  const auto h = x == std::string_view::npos ? w : numberOf<int32_t>(text.substr(x + 1));
  auto fits = [](const std::optional<int32_t>& v) { return v && *v >= 1 && *v <= MaxRenderSide; };
  if (!fits(w) || !fits(h)) return std::nullopt;
  return std::pair{*w, *h};
}

bool wholeIn(const std::string& text, int32_t low, int32_t high) {
  const auto n = numberOf<int32_t>(text);
  return n && *n >= low && *n <= high;
}

CLI::Validator checkedBy(bool (*accepts)(const std::string&), const std::string& wanted) {
  return CLI::Validator(
      [accepts, wanted](std::string& text) {
        return accepts(text) ? std::string() : "'" + text + "' is not " + wanted;
      },
      "");
}

// The view a parameter file holds, read by the program's own codec and kept in range as a
// load in the program keeps it; false and the reason when it cannot be read.
bool readViewFile(const std::string& path, FractalParams& params, std::string& reason) {
  uint8_t bytes[CurrentLayoutBytes];
  const FileHead head = readFileHead(path.c_str(), bytes, sizeof bytes);
  if (head.outcome == FileHead::NotRegular) {
    reason = "not a regular file";
    return false;
  }
  if (head.outcome == FileHead::CannotOpen || head.outcome == FileHead::CannotRead) {
    reason = std::strerror(head.error);
    return false;
  }
  if (!paramFileSizeLoads(head.size)) {
    reason = "a parameter file is 14 or at least 26 bytes long, this one is " + std::to_string(head.size);
    return false;
  }
  decodeParams(bytes, head.size, params);
  return true;
}

// The temporaries of the pictures this command is writing; the signal handler, which can
// reach nothing else, removes them.
TemporaryNames Temporaries;

void removeTemporaryAndDie(int signal) {
  Temporaries.removeAll();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// "[=====>    ]  45%  810/1800 rows  12.3 Mpx/s  0:03 left", redrawn in place.
void drawProgress(int32_t rowsDone, const RenderView& view, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double share = static_cast<double>(rowsDone) / view.height;
  constexpr int BarWidth = 30;
  char bar[BarWidth + 1];
  const int filled = static_cast<int>(share * BarWidth);
  for (int i = 0; i < BarWidth; ++i) bar[i] = i < filled ? '=' : i == filled ? '>' : ' ';
  bar[BarWidth] = 0;
  const double rate = seconds > 0 ? rowsDone * static_cast<double>(view.width) / seconds / 1e6 : 0.0;
  const int left = share > 0 ? static_cast<int>(seconds / share - seconds + 0.5) : 0;
  std::fprintf(stderr, "\r[%s] %3d%%  %d/%d rows  %.1f Mpx/s  %d:%02d left ", bar,
               static_cast<int>(share * 100), rowsDone, view.height, rate, left / 60, left % 60);
  std::fflush(stderr);
}

}  // namespace

int parseRenderCommand(int argc, char** argv, RenderRequest& request, std::string& message) {
  CLI::App app{"Renders a Kelp Orbit view at any size to a PNG or PCX picture.", Program};
  std::string input, output, centre, julia, size;
  double zoom = 0.0;
  int32_t limit = 0;
  int threads = coreCount();
  bool mandelbrot = false, quiet = false;
  app.add_option("file", input, "parameter file (.SET) whose view is drawn; the start-up view without one");
  app.add_option("-o,--output", output, "picture to write, .png or .pcx")->required();
  app.add_option("--centre", centre, "centre of the picture, real and imaginary part")
      ->type_name("X,Y")
      ->check(checkedBy([](const std::string& t) { return pointOf(t).has_value(); }, "two reals X,Y"));
  app.add_option("--zoom", zoom, "the step is 0.024 / Z at 180 pixels; Z is magnification x multiplier")
      ->type_name("Z")
      ->check(checkedBy(
          [](const std::string& t) {
            const auto z = numberOf<double>(t);
            return z && std::isfinite(*z) && *z > 0.0;
          },
          "a real above 0"));
  app.add_option("--limit", limit, "iteration limit, 1 to 65535 (default: the file's, or 15)")
      ->type_name("N")
      ->check(checkedBy([](const std::string& t) { return wholeIn(t, 1, MaxRenderLimit); },
                        "a whole number 1 to 65535"));
  auto* juliaOption =
      app.add_option("--julia", julia, "a Julia picture of the constant X + Yi")
          ->type_name("X,Y")
          ->check(checkedBy([](const std::string& t) { return pointOf(t).has_value(); }, "two reals X,Y"));
  app.add_flag("--mandelbrot", mandelbrot, "a Mandelbrot picture, whatever the file says")
      ->excludes(juliaOption);
  app.add_option("--size", size, "width and height in pixels, 1 to 65535 each (default 180)")
      ->type_name("W[xH]")
      ->check(
          checkedBy([](const std::string& t) { return sizeOf(t).has_value(); }, "W or WxH, 1 to 65535 each"));
  app.add_option("--threads", threads, "threads to compute on (default: every core)")
      ->type_name("N")
      ->check(checkedBy([](const std::string& t) { return wholeIn(t, 1, MaxThreads); },
                        "a whole number 1 to 4096"));
  app.add_flag("-q,--quiet", quiet, "no progress bar and no summary");
  app.set_version_flag("--version", std::string(Program) + " " + KELP_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    message = std::string(Program) + ": " + e.what() + " (see --help)";
    return ExitUsage;
  }

  FractalParams params;  // the start-up settings
  if (!input.empty()) {
    std::string reason;
    if (!readViewFile(input, params, reason)) {
      message = std::string(Program) + ": cannot read " + input + ": " + reason;
      return ExitFileError;
    }
  }
  RenderView& view = request.view;
  view = viewOfParams(params);
  if (!centre.empty()) std::tie(view.centreX, view.centreY) = *pointOf(centre);
  if (zoom > 0.0) view.zoom = zoom;
  if (limit > 0) view.limit = limit;
  if (!julia.empty()) std::tie(view.juliaX, view.juliaY) = *pointOf(julia), view.julia = true;
  if (mandelbrot) view.julia = false;
  if (!size.empty()) std::tie(view.width, view.height) = *sizeOf(size);
  if (pictureTypeOf(output) == PictureType::Unknown) {
    message = std::string(Program) + ": " + output + ": the picture's name must end in .png or .pcx";
    return ExitUsage;
  }
  if (pictureTypeOf(output) == PictureType::Pcx && view.width > MaxPcxWidth) {
    message = std::string(Program) + ": " + output + ": a PCX picture is at most " +
              std::to_string(MaxPcxWidth) + " pixels wide";
    return ExitUsage;
  }
  request.output = output;
  request.threads = threads;
  request.quiet = quiet;
  return -1;
}

int renderCommand(int argc, char** argv) {
  RenderRequest request;
  std::string message;
  const int end = parseRenderCommand(argc, argv, request, message);
  if (end >= 0) {
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return end;
  }
  const RenderView& view = request.view;
  const std::string& output = request.output;
  const int threads = request.threads;
  const bool quiet = request.quiet;

  struct sigaction action {};
  action.sa_handler = removeTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const auto start = std::chrono::steady_clock::now();
  RenderProgress bar;
  if (!quiet && isatty(STDERR_FILENO)) bar.tick = [&](int32_t rows) { drawProgress(rows, view, start); };
  std::string reason;
  ThreadPool pool(threads);
  const bool ok = renderToFile(view, pool, output, reason, &bar, &Temporaries);
  if (bar.tick) std::fputs("\r\033[K", stderr);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", Program, output.c_str(), reason.c_str());
    return ExitFileError;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!quiet) {
    std::printf("%s: %dx%d, %s, limit %d, %.3f s on %d thread%s (%s)\n", output.c_str(), view.width,
                view.height, view.julia ? "Julia" : "Mandelbrot", view.limit, seconds, threads,
                threads == 1 ? "" : "s", simdTargetName());
  }
  return 0;
}
