// kelp-orbit-movie's command line, progress bar and summary.
#include "movie/command.h"

#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "cli/cli11.h"
#include "movie/colours.h"
#include "platform/printable.h"
#include "movie/encode.h"
#include "movie/estimate.h"
#include "movie/optiontable.h"
#include "render/optiontable.h"
#include "render/picture.h"
#include "movie/path.h"
#include "movie/picture.h"
#include "movie/work.h"
#include "render/decimal.h"
#include "render/values.h"
#include "render/view.h"

namespace {

constexpr char Program[] = "kelp-orbit-movie";
// Returned for views, folders and files that can't be read or written, and for a run that fails
// midway.
constexpr int ExitFileError = 1;
// Returned for a command line that can't be carried out as given; the usage messages in parse end
// with it.
constexpr int ExitUsage = 2;

using Clock = std::chrono::steady_clock;

// The steady clock never steps back, so a change of the machine's time can't disturb the bar or
// the summary.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// "[=====>    ]  45%  12/166 pieces  0:03:21 left", redrawn in place: the share of the run
// so far against the time it has left.
void drawBar(double elapsed, double left, const std::string& what) {
  constexpr int BarWidth = 30;
  // With 60 s gone and 180 s left the share is 0.25, which gives seven '=' and then '>', and 25%.
  // When both times are zero the share is 0, which avoids dividing zero by zero.
  const double share = elapsed + left > 0.0 ? std::clamp(elapsed / (elapsed + left), 0.0, 1.0) : 0.0;
  char bar[BarWidth + 1];
  const int filled = static_cast<int>(share * BarWidth);
  // At a full share, filled equals BarWidth and the bar is all '=', with no arrow.
  for (int i = 0; i < BarWidth; ++i) bar[i] = i < filled ? '=' : i == filled ? '>' : ' ';
  bar[BarWidth] = 0;
  // Rounded to the nearest second. The cap at 1e8 keeps a huge estimate within what an int holds;
  // converting a larger double would be undefined.
  const int seconds = static_cast<int>(std::min(left, 1e8) + 0.5);
  // The carriage return goes back to the line's start and the escape at the end wipes what a
  // longer earlier line left behind. No newline is written, so callers clear the line before they
  // print anything else.
  std::fprintf(stderr, "\r[%s] %3d%%  %s  %d:%02d:%02d left \033[K", bar, static_cast<int>(share * 100),
               what.c_str(), seconds / 3600, seconds / 60 % 60, seconds % 60);
  std::fflush(stderr);
}

// The widest and tallest frame, as the renderer reads a size.
constexpr int32_t MaxFrameSide = MaxRenderSide / 2;

// Reads "K/N", shares counting from 0: "2/8" gives k = 2 and n = 8, while "8/8" is refused. k and
// n are written only on success, so a refused text leaves the caller's values alone.
bool shardOf(const std::string& text, int32_t& k, int32_t& n) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto a = numberOf<int32_t>(text.substr(0, slash)), b = numberOf<int32_t>(text.substr(slash + 1));
  if (!a || !b || *a < 0 || *b < 1 || *a >= *b) return false;
  k = *a, n = *b;
  return true;
}

// "0,2.5,6": seconds from 0, rising, each a decimal; the last at most a million.
std::optional<std::vector<double>> timesOf(const std::string& text) {
  std::vector<double> times;
  // For "0,2.5,6" the entries start at 0, 2 and 6. A missing comma counts as the text's end, so at
  // becomes 8, past the size of 7, and the loop stops. The <= makes the text after a trailing
  // comma count as an entry too.
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const auto t = nearestDouble(text.substr(at, comma - at));
    // The first time must be exactly 0 and each later one strictly greater than the one before, so
    // two equal times are refused. Writing !(t >= 0) instead of t < 0 also turns away a NaN.
    if (!t || !(*t >= 0.0) || *t > 1e6 || (times.empty() ? *t != 0.0 : *t <= times.back())) return std::nullopt;
    times.push_back(*t);
    at = comma + 1;
  }
  // A single time spans nothing: a movie needs a start and an end.
  if (times.size() < 2) return std::nullopt;
  return times;
}

// What parse hands to movieCommand. workGiven is true when the folder was named by the user, and
// it decides whether the folder is removed after a successful run. The defaults of 0 and 1 for
// shard and shards mean the whole movie.
struct Request {
  MovieSettings settings;
  std::string output, work, encodeFrom;
  bool workGiven = false, plan = false, quiet = false;
  int32_t shard = 0, shards = 1;
  bool sharded = false;
  int threads = 1;
  EncodeOptions encode;
};

// -1 to go on, or the exit code.
int parse(int argc, char** argv, Request& request, std::string& message) {
  // Works in three steps: each option is registered with a check of its own text, then the
  // combinations are checked, and the views' files are read last, so that a usage mistake is
  // reported before any view is opened. CLI11 writes into the variables bound here, so they must
  // outlive readCommandLine.
  CLI::App app{"Makes a zoom movie of Kelp Orbit views, encoded by FFmpeg's libraries.", Program};
  std::string from, to, size = "640x360", shard, seconds, fps, limit, crf, threads;
  std::vector<std::string> via;
  const OptionTable& rows = MovieOptionTable;
  // Called without a name, this takes away CLI11's own help flag, so that --help can come from the
  // option table like the others.
  app.set_help_flag();
  bool help = false, version = false;
  addFlagRow(app, rows, "--help", help);
  addOptionRow(app, rows, "--from", from);
  addOptionRow(app, rows, "--to", to);
  addOptionRow(app, rows, "--via", via);
  // Numbers as text, read in decimal: CLI11 would read "010" as eight.
  auto whole = [](int32_t low, int32_t high, const char* wanted) {
    // The bounds are captured by value because the check runs during parsing, long after this call
    // has returned.
    return checkedBy([low, high](const std::string& t) { return wholeIn(t, low, high); }, wanted);
  };
  addOptionRow(app, rows, "--seconds", seconds)
      ->check(checkedBy(
          [](const std::string& t) {
            const auto v = nearestDouble(t);
            return v && *v >= 0.001 && *v <= 1e6;
          },
          "a decimal from 0.001 to 1000000"));
  std::string times;
  // The text is checked here and converted after parsing; the later dereference of timesOf relies
  // on this check having passed.
  addOptionRow(app, rows, "--times", times)
      ->check(checkedBy([](const std::string& t) { return timesOf(t).has_value(); },
                        "seconds from 0, rising, between commas (0,2.5,6)"));
  addOptionRow(app, rows, "--fps", fps)->check(whole(1, 240, "a whole number 1 to 240"));
  addOptionRow(app, rows, "--size", size)
      ->check(checkedBy([](const std::string& t) { return sizeOf(t, MaxFrameSide).has_value(); },
                        "W or WxH, 1 to 32767 each"));
  addOptionRow(app, rows, "--limit", limit)->check(whole(1, MaxRenderLimit, "a whole number 1 to 100000000"));
  std::string rotate, stretch, rotateBy;
  const std::string degrees = "a decimal of degrees from -360000 to 360000";
  addOptionRow(app, rows, "--rotate", rotate)->check(checkedBy([](const std::string& t) { return isRotation(t); }, degrees));
  addOptionRow(app, rows, "--stretch", stretch)
      ->check(checkedBy([](const std::string& t) { return stretchOf(t).has_value(); },
                        "A,ANGLE: a decimal from 1/64 to 64 and one of degrees"));
  addOptionRow(app, rows, "--rotate-by", rotateBy)
      ->check(checkedBy([](const std::string& t) { return isRotation(t); }, degrees));
  // The renderer's colour options, each value read as the renderer reads it.
  ColourValues colourValues;
  // Each rule holds a pointer to its member of colourValues, so one loop binds all the colour
  // options. The palette gets no check here; its value goes with the others to colourOptionsOf
  // below.
  for (const ColourValueRule& rule : ColourValueRules) {
    CLI::Option* option = addOptionRow(app, rows, rule.name, colourValues.*(rule.value));
    if (std::string_view(rule.name) != "--palette") option->check(checkedBy(rule.accepts, rule.wanted));
  }
  addFlagRow(app, rows, "--exact", request.settings.exact);
  addFlagRow(app, rows, "--keyframes", request.settings.keyframes);
  std::string ease;
  addOptionRow(app, rows, "--ease", ease)
      ->check(checkedBy([](const std::string& t) { return t == "on" || t == "off"; }, "on or off"));
  addOptionRow(app, rows, "--work", request.work);
  addOptionRow(app, rows, "--shard", shard)
      ->check(checkedBy(
          [](const std::string& t) {
            // Only the verdict matters here; the numbers are read again into the request once
            // parsing is done.
            int32_t k, n;
            return shardOf(t, k, n);
          },
          "K/N with 0 <= K < N"));
  addFlagRow(app, rows, "--plan", request.plan);
  addOptionRow(app, rows, "--encode", request.encodeFrom);
  addOptionRow(app, rows, "--output", request.output);
  addOptionRow(app, rows, "--crf", crf)->check(whole(0, 63, "a whole number 0 to 63"));
  addOptionRow(app, rows, "--preset", request.encode.preset)
      ->check(checkedBy(knownPreset, "a preset from ultrafast to veryslow"));
  addOptionRow(app, rows, "--threads", threads)->check(whole(1, 1024, "a whole number 1 to 1024"));
  addFlagRow(app, rows, "--quiet", request.quiet);
  addFlagRow(app, rows, "--version", version);
  // A result of zero or more ends the program with that code. Past this line every option that was
  // given has passed its check, which the unguarded dereferences below depend on.
  if (const int end = readCommandLine(app, Program, argc, argv, help, version, message); end >= 0) return end;
  auto usage = [&](const std::string& what) {
    message = std::string(Program) + ": " + what + " (see --help)";
    return ExitUsage;
  };
  if (!times.empty() && !seconds.empty()) return usage("--times gives the movie's length: no --seconds");
  if (request.settings.exact && request.settings.keyframes)
    return usage("--exact renders every frame, --keyframes resamples them from keyframes: one or the other");
  if (!times.empty()) {
    // The last time becomes the movie's length, so frameCount below sees the right one whichever
    // of the two options was used.
    request.settings.times = *timesOf(times);
    request.settings.seconds = request.settings.times.back();
  }
  if (!seconds.empty()) request.settings.seconds = *nearestDouble(seconds);
  if (!fps.empty()) request.settings.fps = *numberOf<int32_t>(fps);
  // Each option's own range isn't enough: 1000000 seconds at 240 fps would be 240 million frames.
  // Tested here, before a plan of that many frames could be built.
  if (frameCount(request.settings) > MaxMovieFrames)
    return usage("--seconds times --fps makes more than " + std::to_string(MaxMovieFrames) + " frames");
  if (!crf.empty()) request.encode.crf = *numberOf<int32_t>(crf);
  request.threads = threads.empty() ? coreCount() : *numberOf<int32_t>(threads);
  request.workGiven = !request.work.empty();
  request.sharded = !shard.empty();
  // The result can be ignored: the option's check has already accepted this text.
  if (request.sharded) shardOf(shard, request.shard, request.shards);
  // Only options that were given are kept, as name and value pairs in the order of the rules, not
  // of the command line.
  for (const ColourValueRule& rule : ColourValueRules)
    if (app.count(rule.name) > 0)
      request.settings.colourArguments.insert(request.settings.colourArguments.end(),
                                              {rule.name, colourValues.*(rule.value)});
  // Encoding alone returns early: size, views and colours all come from the folder, whose settings
  // replace these in movieCommand.
  if (!request.encodeFrom.empty()) {
    if (request.output.empty()) return usage("--encode needs -o OUT");
    if (!request.settings.colourArguments.empty())
      return usage("--encode takes the colours from its folder's pieces: no colour options");
    if (!to.empty() || !from.empty() || !via.empty() || !times.empty() || request.sharded || request.plan)
      return usage("--encode takes the movie from its folder: no views, --times, --shard or --plan");
    return -1;
  }
  if (to.empty()) return usage("--to VIEW is required");
  {
    // colourOptionsOf picks the exit code itself, so its failure doesn't go through usage.
    int code = 0;
    std::string why;
    if (!colourOptionsOf(request.settings.colourArguments, request.settings.colours, why, code)) {
      message = std::string(Program) + ": " + why;
      return code;
    }
  }
  if (request.sharded && !request.workGiven) return usage("--shard needs --work DIR");
  if (request.sharded && !request.output.empty()) return usage("--shard makes pieces only: -o goes with --encode");
  if (!request.plan && !request.sharded && request.output.empty()) return usage("-o OUT is required");
  if (!request.output.empty() && movieFormatOf(request.output) == MovieFormat::Unknown)
    return usage(request.output + ": the movie's name must end in .mp4, .webm or .mkv, or be a folder ending in /");
  if (!request.output.empty()) {
    if (const std::string fault = depthFault(movieFormatOf(request.output), request.settings.colours.depth);
        !fault.empty())
      return usage(fault);
  }
  std::tie(request.settings.width, request.settings.height) = *sizeOf(size, MaxFrameSide);
  // MaxFrameSide alone doesn't guarantee this: a frame 32767 wide would need keyframes of 2 x
  // 32767 + 4 = 65538 pixels. With --exact there are no keyframes and the limit doesn't apply.
  if (!request.settings.exact &&
      std::max(request.settings.width, request.settings.height) > MaxKeyedSide)
    return usage("--size " + size + ": keyframes are twice the frame and 4 pixels more, at most " +
                 std::to_string(MaxRenderSide) + " a side, so frames are at most " + std::to_string(MaxKeyedSide) +
                 " a side without --exact");
  // A share or a plan without an output counts as pictures here, so an odd size passes.
  const MovieFormat format = request.output.empty() ? MovieFormat::Pictures : movieFormatOf(request.output);
  if ((format == MovieFormat::Mp4 || format == MovieFormat::WebM) &&
      (request.settings.width % 2 != 0 || request.settings.height % 2 != 0))
    return usage("H.264 and VP9 frames need an even width and height, not " + size);
  if (!limit.empty()) request.settings.limit = *numberOf<int32_t>(limit);
  // Easing is on unless "off" was given; leaving the option out keeps it on.
  request.settings.ease = ease != "off";
  std::vector<std::string> sources;
  if (!from.empty()) sources.push_back(from);
  sources.insert(sources.end(), via.begin(), via.end());
  sources.push_back(to);
  std::vector<RenderView>& stops = request.settings.stops;
  // Together with --to, which is required by now, this guarantees at least two stops.
  if (from.empty()) stops.push_back(startUpView());
  for (const std::string& source : sources) {
    std::string reason;
    // A view that can't be read ends with the file error code, not the usage one.
    const auto view = readMovieView(source, reason);
    if (!view) {
      message = std::string(Program) + ": cannot read the view " + printableText(source) + ": " + reason;
      return ExitFileError;
    }
    stops.push_back(*view);
  }
  // The start-up view in place of --from is turned and stretched as the views given are.
  if (from.empty()) {
    // stops[1] exists because --to was pushed above. This must come before the loop below, so that
    // --rotate and --stretch still override the copied values.
    stops[0].rotationDecimal = stops[1].rotationDecimal;
    stops[0].stretchDecimal = stops[1].stretchDecimal, stops[0].stretchAngleDecimal = stops[1].stretchAngleDecimal;
  }
  for (RenderView& stop : stops) {
    if (!rotate.empty()) stop.rotationDecimal = rotate;
    if (const auto s = stretchOf(stretch)) std::tie(stop.stretchDecimal, stop.stretchAngleDecimal) = *s;
  }
  // No turn at all is none: the keyframes stay the frame's shape.
  if (!rotateBy.empty() && *nearestDouble(rotateBy) != 0.0) request.settings.rotateBy = rotateBy;
  if (const std::string fault = pathFault(request.settings); !fault.empty()) return usage(fault);
  if (!request.settings.exact) {
    // A turning movie needs larger, square keyframes, so a frame that passed the earlier size test
    // can fail here. At 30000x30000 the unturned keyframe is 60004 pixels a side, but the diagonal
    // is about 42426, which makes a turned one about 84857.
    const auto [keyWidth, keyHeight] = keyframeSize(request.settings);
    if (std::max(keyWidth, keyHeight) > MaxRenderSide)
      return usage("--size " + size + " with --rotate-by: keyframes are squares twice the frame's diagonal and 4 "
                   "pixels more, at most " + std::to_string(MaxRenderSide) + " a side; a smaller frame, or --exact");
  }
  // This waits until the stops are complete, since the start-up view is one of them. "0,2.5,6"
  // needs three views, or two without --from.
  if (!request.settings.times.empty() && request.settings.times.size() != request.settings.stops.size())
    return usage("--times gives " + std::to_string(request.settings.times.size()) + " times for " +
                 std::to_string(request.settings.stops.size()) + " views (the start-up view counts without --from)");
  if (!request.workGiven && !request.output.empty()) {
    // "film.mp4" gives "film.mp4.work" and "film/" gives "film.work", beside the folder and not
    // inside it. Stripping stops at one character, so "/" never becomes empty.
    std::string base = request.output;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    request.work = base + ".work";
  }
  return -1;
}

// How the frames are made, and why: "300 frames: 120 from 25 keyframes (where the zoom
// takes 5 or more frames a doubling), 180 rendered each (where it is faster)".
std::string howMade(const MoviePlan& plan, const MovieSettings& settings) {
  size_t keys = 0;
  for (const MoviePiece& piece : plan.pieces) keys += piece.keyframe ? 1 : 0;
  const size_t frames = plan.frames.size();
  // The frames not taken from keyframes. Of 300 frames with 120 keyed, 180 are left; if 150 of
  // those are fast, the text gives 150 as cheaper to render and the other 30 as beyond what
  // keyframes can serve.
  const size_t own = frames - static_cast<size_t>(plan.keyedFrames);
  const size_t fast = static_cast<size_t>(plan.fastFrames);
  const std::string pay = std::to_string(keyframesPayAt(settings));
  std::string text = std::to_string(frames) + " frames: ";
  // Under --exact there is nothing to split up, so the reasons below are left out.
  if (settings.exact) return text + "every one rendered (--exact)";
  if (plan.keyedFrames > 0)
    text += std::to_string(plan.keyedFrames) + " from " + std::to_string(keys) + " keyframes" +
            (settings.keyframes ? " (--keyframes: wherever they serve)"
                                : " (where the zoom takes " + pay + " or more frames a doubling)");
  if (own == 0) return text;
  if (plan.keyedFrames > 0) text += ", ";
  text += std::to_string(own) + " rendered each (";
  if (fast > 0) text += std::to_string(fast) + " where the zoom is faster, cheaper than keyframes";
  if (fast > 0 && own > fast) text += "; ";
  if (own > fast) text += std::to_string(own - fast) + " where keyframes cannot serve: a pan, or under a doubling";
  return text + ")";
}

// The words a stopping signal prints, made before any signal can come: the handler only
// writes them and ends the process by the signal's own default.
char resumeWords[4096];
// The handler writes this many bytes, so the words need no terminating zero.
size_t resumeLength = 0;

// Runs inside a signal handler, so it may use only async-signal-safe calls: write, signal and
// raise are, while stdio and std::string are not.
void stopAndSayHowToResume(int signal) {
  const ssize_t written = write(STDERR_FILENO, resumeWords, resumeLength);
  static_cast<void>(written);
  // The default must be back before the raise, or the handler would be entered again. The signal
  // is blocked while its handler runs, so the raised one takes effect on return, and the parent
  // process sees a death by signal, not an exit code.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The words are copied before the handler is installed, so a signal can't find them half written.
// Text beyond the buffer's 4096 bytes is cut.
void sayHowToResume(const std::string& words) {
  resumeLength = std::min(words.size(), sizeof resumeWords);
  std::memcpy(resumeWords, words.data(), resumeLength);
  struct sigaction action {};
  action.sa_handler = stopAndSayHowToResume;
  sigemptyset(&action.sa_mask);
  // A signal ignored on the way in (nohup's hang-up, a background job's Ctrl+C) stays so.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // With no new action passed, the first sigaction call only reads the present one.
    struct sigaction was {};
    if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

}  // namespace

// Plans the movie, fits its colours, makes the pieces that are lacking in the work folder and
// assembles the frames from them. Three runs leave this path: --plan ends after printing, --shard
// ends after its pieces, and --encode skips making pieces. Each failure returns early and leaves
// the work folder in place, so a later run can go on from it.
int movieCommand(int argc, char** argv) {
  Request request;
  std::string message;
  const int end = parse(argc, argv, request, message);
  if (end >= 0) {
    // The messages quote names, recipes and arguments: a terminal is shown them as text.
    if (!message.empty()) std::fprintf(stderr, "%s\n", printableText(message).c_str());
    return end;
  }
  auto fail = [](const std::string& reason) {
    std::fprintf(stderr, "%s: %s\n", Program, printableText(reason).c_str());
    return ExitFileError;
  };
  std::string reason;
  // Declared at function level so that the claim, whichever branch makes it, lasts until the
  // command returns.
  WorkClaim claim;
  if (!request.encodeFrom.empty()) {
    const auto settings = readWork(request.encodeFrom, reason);
    if (!settings) return fail(reason);
    if (!claimWork(request.encodeFrom, WorkUse::Encode, claim, reason)) return fail(reason);
    request.settings = *settings;
    request.work = request.encodeFrom;
    // Marks the folder as the user's, so that it isn't removed after encoding.
    request.workGiven = true;
  }
  const Clock::time_point start = Clock::now();
  const MovieSettings& settings = request.settings;
  MoviePlan plan = planMovie(settings);
  // The views go to standard output and the summary to standard error, so the list can be piped
  // alone. This returns before any thread is started or folder prepared.
  if (request.plan) {
    for (size_t f = 0; f < plan.frames.size(); ++f)
      std::printf("%zu %s\n", f, lineOfView(plan.frames[f].view).c_str());
    if (!request.quiet) std::fprintf(stderr, "%s: %s\n", Program, howMade(plan, settings).c_str());
    return 0;
  }
  // Ctrl+C, SIGTERM or a closed terminal ends the run as before (what is being written has no
  // name yet), with a word on how to go on: the finished pieces are all kept.
  sayHowToResume("\n" + std::string(Program) + ": stopped; the finished pieces are kept in " +
                 printableText(request.work) + ": the same command again goes on from them\n");
  // Without a terminal on standard error the progress callbacks below stay empty, so a log doesn't
  // fill with redrawn lines.
  const bool bar = !request.quiet && isatty(STDERR_FILENO);
  ThreadPool pool(request.threads);
  // The same conditions under which fitMovieColours has something to do, so the notice doesn't
  // appear for nothing.
  const bool fitting = bar && settings.colours.autoScale && settings.colours.kind != ColouringKind::Bands;
  if (fitting) std::fputs("fitting the colours to the path ...", stderr), std::fflush(stderr);
  // The plan is made anew in each run, so its fitted scales must be too, even with --encode:
  // frameTextOf below reads them from the pieces.
  fitMovieColours(plan, settings, pool);
  if (fitting) std::fputs("\r\033[K", stderr);
  size_t made = 0;
  double renderSeconds = 0.0;
  // These fields are set before canOpenMovie, which is given the same options as the real opening.
  request.encode.frames = static_cast<int32_t>(plan.frames.size());
  request.encode.depth = settings.colours.depth;
  request.encode.comment = "kelp-orbit-movie: " + std::to_string(plan.frames.size()) + " frames from " +
                           lineOfView(settings.stops.front()) + " to " + lineOfView(settings.stops.back());
  // The movie's file, folder and encoder are looked at before any piece is drawn: a FIFO in
  // its place, a folder of other files or a size the encoder refuses ends the run at once.
  if (!request.output.empty() &&
      !canOpenMovie(request.output, settings.width, settings.height, settings.fps, request.encode, reason))
    return fail(printableText(request.output) + ": " + reason);
  // An estimate with no pieces, only frames, which serves --encode; a run that makes pieces
  // replaces it below.
  std::unique_ptr<TimeLeft> estimate = std::make_unique<TimeLeft>(
      std::vector<double>{}, static_cast<int64_t>(plan.frames.size()), int64_t{settings.width} * settings.height,
      pool.size());
  if (request.encodeFrom.empty()) {
    // The folder must be prepared and claimed before piecesToMake looks at what it holds.
    if (!prepareWork(request.work, settings, request.sharded ? WorkUse::Share : WorkUse::Whole, claim, reason))
      return fail(reason);
    const std::vector<int32_t> wanted =
        piecesToMake(request.work, plan, settings.colours, request.shard, request.shards);
    // Each piece weighs its pixels times its limit, the time a unit takes learned as pieces
    // finish; the frames to encode follow in the same reckoning.
    std::vector<double> costs;
    for (const int32_t i : wanted) {
      const MoviePiece& piece = plan.pieces[static_cast<size_t>(i)];
      // A 1284x724 piece with a limit of 1000 weighs 929616000. The multiplication is done in
      // double, where it can't overflow an int, and a limit below 1 counts as 1 so that no piece
      // weighs nothing.
      costs.push_back(static_cast<double>(piece.width) * piece.height * std::max(piece.view.limit, 1));
    }
    // A share encodes nothing, so it counts no frames in the time left.
    estimate = std::make_unique<TimeLeft>(std::move(costs), request.sharded ? 0 : static_cast<int64_t>(plan.frames.size()),
                                          int64_t{settings.width} * settings.height, pool.size());
    // The reference orbit of the pieces being made, computed at the first that shares it.
    int32_t sharedIndex = -1;
    // One orbit is kept at a time, so pieces that share one profit only when they follow each
    // other in wanted. The index -1 matches no piece, so the first that needs an orbit computes
    // it.
    std::unique_ptr<SharedReference> shared;
    for (size_t k = 0; k < wanted.size(); ++k) {
      const MoviePiece& piece = plan.pieces[static_cast<size_t>(wanted[k])];
      if (piece.reference >= 0 && piece.reference != sharedIndex) {
        ReferenceWatch watch;
        if (bar)
          watch.tick = [&](int64_t n, int64_t most) {
            drawBar(secondsSince(start), estimate->whileMaking(k, 0.0, 0.0),
                    "reference orbit " + std::to_string(n) + "/" + std::to_string(most));
          };
        const RenderView& orbit = plan.references[static_cast<size_t>(piece.reference)];
        try {
          // The previous orbit is released only when the new one is assigned, so at a change of
          // reference both are in memory for a while.
          shared = computeSharedReference(orbit, watch);
        } catch (const std::bad_alloc&) {
          if (bar) std::fputs("\r\033[K", stderr);
          return fail("not enough memory for the reference orbit the deep pieces share, of up to " +
                      std::to_string(orbit.limit) + " iterations (the deepest piece's limit); a lower --limit "
                      "needs less");
        }
        // Set only after the computation succeeded, so the index always names the orbit held in
        // shared.
        sharedIndex = piece.reference;
      }
      const Clock::time_point pieceStart = Clock::now();
      const double piecePixels = static_cast<double>(piece.width) * piece.height;
      PixelsDone tick;
      if (bar)
        tick = [&](int64_t pixels) {
          const std::string what = std::to_string(made) + "/" + std::to_string(wanted.size()) + " pieces";
          drawBar(secondsSince(start),
                  estimate->whileMaking(k, static_cast<double>(pixels) / piecePixels, secondsSince(pieceStart)), what);
        };
      // An orbit left from an earlier piece may still be held, so a piece without a reference is
      // explicitly given null.
      if (!makePiece(request.work, piece, settings.colours, pool, tick, reason,
                     piece.reference >= 0 ? shared.get() : nullptr)) {
        if (bar) std::fputs("\r\033[K", stderr);
        return fail(reason);
      }
      // Gives the estimate the piece's real time, from which it reckons the pieces still to come.
      estimate->pieceDone(k, secondsSince(pieceStart));
      ++made;
    }
    if (bar) std::fputs("\r\033[K", stderr);
    // Counted from the start of the run, so planning and colour fitting are included.
    renderSeconds = secondsSince(start);
    if (request.sharded) {
      // The folder is looked over again for the whole movie, as share 0 of 1. With 166 pieces, 40
      // still lacking and 20 made here, 166 - 40 - 20 = 106 were there, among them those other
      // shares finished meanwhile.
      if (!request.quiet)
        std::printf("%s: share %d of %d: %zu pieces made, %zu of the movie's %zu were there, %.1f s on %d threads\n",
                    printableText(request.work).c_str(), request.shard, request.shards, made,
                    plan.pieces.size() - piecesToMake(request.work, plan, settings.colours, 0, 1).size() - made, plan.pieces.size(),
                    renderSeconds, pool.size());
      return 0;
    }
  }
  const Clock::time_point encodeStart = Clock::now();
  // A frame's colours are those of the piece it takes the most from.
  request.encode.frameTextOf = [&](int32_t f) {
    const MovieFrame& frame = plan.frames[static_cast<size_t>(f)];
    // The strict comparison below keeps the first source on a tie: weights 0.5 and 0.5 choose the
    // first, 0.3 and 0.7 the second. Each frame must have at least one source, since front() of an
    // empty list is undefined.
    const FrameSource* most = &frame.sources.front();
    for (const FrameSource& s : frame.sources)
      if (s.weight > most->weight) most = &s;
    const ColourOptions colours = coloursOfPiece(plan.pieces[static_cast<size_t>(most->piece)], settings.colours);
    // Bands are described by the options alone; the other colourings also record their gradient.
    std::vector<std::pair<std::string, std::string>> text = {{ColouringTextKey, optionsText(colours)}};
    if (colours.kind != ColouringKind::Bands) text.emplace_back(PaletteTextKey, gradientText(colours.gradient));
    return text;
  };
  // Opened only after frameTextOf is set. That function refers to the plan and settings, which are
  // declared before the writer and so outlive it.
  const std::unique_ptr<MovieWriter> writer =
      openMovie(request.output, settings.width, settings.height, settings.fps, request.encode, reason);
  if (!writer) return fail(printableText(request.output) + ": " + reason);
  std::function<void(int32_t)> tick;
  if (bar)
    tick = [&](int32_t frames) {
      drawBar(secondsSince(start), estimate->whileEncoding(frames, secondsSince(encodeStart)),
              "encoding " + std::to_string(frames) + "/" + std::to_string(plan.frames.size()) + " frames");
    };
  EncoderTimes encoder;
  // On failure the work folder stays, so the pieces needn't be made again.
  const bool ok = assembleMovie(request.work, settings, plan, *writer, pool, tick, reason, &encoder);
  if (bar) std::fputs("\r\033[K", stderr);
  if (!ok) return fail(reason);
  const double encodeSeconds = secondsSince(encodeStart);
  // Only a folder named by parse itself is removed, and only after the movie was assembled.
  if (!request.workGiven) {
    removeWork(request.work, plan);
  }
  if (!request.quiet) {
    size_t keys = 0;
    for (const MoviePiece& piece : plan.pieces) keys += piece.keyframe ? 1 : 0;
    // Pieces and encoding add up to the total. The encoding time is split by how long it waited
    // for the encoder: of 50 s with 8 s waited, 42 s are shown for the frames and 8 s for the
    // encoder. With --encode the pieces' time and the number made are both 0.
    std::printf(
        "%s: %zu frames %dx%d at %d fps, %zu pieces (%zu keyframes), %zu made; %.1f s: pieces %.1f s, "
        "frames %.1f s, encoder %.1f s more (%.1f s beside the frames), on %d threads\n  %s\n",
        printableText(request.output).c_str(), plan.frames.size(), settings.width, settings.height, settings.fps,
        plan.pieces.size(), keys, made, renderSeconds + encodeSeconds, renderSeconds,
        encodeSeconds - encoder.waited, encoder.waited, encoder.busy, pool.size(), howMade(plan, settings).c_str());
  }
  return 0;
}
