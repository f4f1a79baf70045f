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
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cli/cli11.h"
#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "platform/filehead.h"
#include "platform/filewriter.h"
#include "platform/printable.h"
#include "render/decimal.h"
#include "render/draw.h"
#include "render/kernel.h"
#include "render/minibrot.h"
#include "render/optiontable.h"
#include "render/picture.h"
#include "render/values.h"
#include "render/viewfile.h"

namespace {

// Turns the command line into a RenderRequest, and that into a saved view, a picture, or both.
// parseRenderCommand layers its sources, later ones winning: start-up view, input file, the
// colours stored in it, then the options given; it judges combinations only after that merge. It
// answers -1 to go on, or an exit code with a message. renderCommand then works in a fixed order,
// as each step reads the view the one before left: minibrot search, saving the view, automatic
// limit, drawing, summary.
constexpr char Program[] = "kelp-orbit-render";
// Both codes are above 0, as parseRenderCommand keeps negative results for "go on" and 0 for an
// end without error.
constexpr int ExitFileError = 1;
constexpr int ExitUsage = 2;
// Far more than any machine's cores: each thread beyond them costs memory and buys nothing.
constexpr int32_t MaxThreads = 1024;

// The ceiling --limit auto stops at unless it names one: a few seconds a picture at most for
// a small picture of the place whose pixels all reach it.
constexpr int32_t AutoLimitCeiling = 1000000;

// "N", "auto" or "auto:N", N 1 to MaxRenderLimit: the limit, or 0 and the ceiling for auto.
std::optional<std::pair<int32_t, int32_t>> limitOf(const std::string& text) {
  // One half of the pair is 0 and tells the two forms apart: "500" gives {500, 0}, "auto:5000"
  // gives {0, 5000} and "auto" gives {0, 1000000}.
  if (text == "auto") return std::pair{0, AutoLimitCeiling};
  const bool automatic = text.starts_with("auto:");
  const std::string number = automatic ? text.substr(5) : text;
  if (!wholeIn(number, 1, MaxRenderLimit)) return std::nullopt;
  // Read without asking whether there is a number: wholeIn has just accepted the same text.
  const int32_t n = *numberOf<int32_t>(number);
  return automatic ? std::pair{0, n} : std::pair{n, 0};
}

// The colour options a picture's text holds ("--colouring smooth --palette ember ..."), each
// checked as the command line's are, into the option values; false and why otherwise.
bool takeStoredColours(const std::string& text, ColourValues& values, std::string& reason) {
  std::vector<std::string> words;
  // Splits at spaces, a run of them giving no empty word. For the last word find returns npos,
  // which min brings back to the text's size, and end + 1 then ends the loop: "--depth 8" gives
  // "--depth" (0 to 7), then "8" (8 to 9), and at becomes 10.
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (words.size() % 2 != 0) {
    reason = "'" + printableText(text, 200) + "' is not options and their values";
    return false;
  }
  // An even number of words is what lets words[i + 1] be read. Pairs are stored as they are
  // accepted, so a failure leaves the earlier ones in values; the caller gives up the run then. An
  // option named twice keeps its last value.
  for (size_t i = 0; i < words.size(); i += 2) {
    const ColourValueRule* rule = colourRuleOf(words[i]);
    if (rule == nullptr || !rule->accepts(words[i + 1])) {
      reason = "'" + printableText(words[i] + " " + words[i + 1], 200) + "' is not an option this program takes";
      return false;
    }
    values.*(rule->value) = words[i + 1];
  }
  // The bands carry no palette options.
  if (values.colouring == "bands") values.palette.clear(), values.paletteOffset.clear(), values.paletteScale.clear(), values.interior.clear();
  return true;
}

// Pixels a second in a unit that shows three figures: "12.3 Mpx/s", "845 kpx/s", "210 px/s".
std::string rateText(double perSecond) {
  char text[32];
  if (perSecond >= 1e6)
    std::snprintf(text, sizeof text, "%.1f Mpx/s", perSecond / 1e6);
  else if (perSecond >= 1e3)
    std::snprintf(text, sizeof text, "%.0f kpx/s", perSecond / 1e3);
  else
    std::snprintf(text, sizeof text, "%.0f px/s", perSecond);
  return text;
}

// The summary's words for a picture whose counts show nothing: all (or nearly all) at
// the limit, or all alike.
std::vector<std::string> warningsOf(const CountSummary& c) {
  std::vector<std::string> words;
  // Without this return a summary of no samples would pass the next test, 0 == 0, and be reported
  // as wholly at the limit.
  if (c.samples == 0) return words;
  const std::string limit = std::to_string(c.limit);
  // The 99% test is multiplied out instead of divided: 9950 of 10000 gives 995000 > 990000 and
  // reads "99.5%", while exactly 99% brings no warning.
  if (c.atLimit == c.samples) {
    words.push_back("every pixel reached the limit " + limit + ": raise --limit (or --limit auto)");
  } else if (c.atLimit * 100 > c.samples * 99) {
    char share[32];
    std::snprintf(share, sizeof share, "%.1f%%", 100.0 * static_cast<double>(c.atLimit) / c.samples);
    words.push_back(std::string(share) + " of the samples reached the limit " + limit +
                    ": raise --limit (or --limit auto)");
  }
  // Never joins a warning above: samples is not 0 here, so an atLimit of 0 fails both of those
  // tests.
  if (c.atLimit == 0 && c.lowest == c.highest)
    words.push_back("every pixel escaped at count " + std::to_string(c.lowest) + ": one flat colour");
  return words;
}

// "[=====>    ]  45%  810/1800 rows  12.3 Mpx/s  0:03 left", redrawn in place.
void drawProgress(int32_t rowsDone, const RenderView& view, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double share = static_cast<double>(rowsDone) / view.height;
  constexpr int BarWidth = 30;
  char bar[BarWidth + 1];
  const int filled = static_cast<int>(share * BarWidth);
  // The head '>' stands just after the filled part: 810 of 1800 rows is 0.45, so 13 '=', the head
  // and 16 spaces. When all rows are done filled is 30 and no head is drawn.
  for (int i = 0; i < BarWidth; ++i) bar[i] = i < filled ? '=' : i == filled ? '>' : ' ';
  bar[BarWidth] = 0;
  // The product is taken in double, since the rows and width of a large picture can pass what 32
  // bits hold (65535 x 65535).
  const double rate = seconds > 0 ? rowsDone * static_cast<double>(view.width) / seconds : 0.0;
  // Supposes that the remaining rows cost as much as those done: 9 s for 45% makes 20 s in all, so
  // 11 s left. Before the first row share is 0, and the test keeps it from being a divisor.
  const int left = share > 0 ? static_cast<int>(seconds / share - seconds + 0.5) : 0;
  std::fprintf(stderr, "\r[%s] %3d%%  %d/%d rows  %s  %d:%02d left ", bar, static_cast<int>(share * 100),
               rowsDone, view.height, rateText(rate).c_str(), left / 60, left % 60);
  std::fflush(stderr);
}

// "[=====>    ]  45%  reference orbit 45000/100000", redrawn in place.
void drawReferenceProgress(int64_t done, int64_t total) {
  constexpr int BarWidth = 30;
  // A total of 0 counts as finished, which avoids the division and draws a full bar.
  const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  char bar[BarWidth + 1];
  const int filled = static_cast<int>(share * BarWidth);
  for (int i = 0; i < BarWidth; ++i) bar[i] = i < filled ? '=' : i == filled ? '>' : ' ';
  bar[BarWidth] = 0;
  std::fprintf(stderr, "\r[%s] %3d%%  reference orbit %lld/%lld ", bar, static_cast<int>(share * 100),
               static_cast<long long>(done), static_cast<long long>(total));
  std::fflush(stderr);
}

}  // namespace

// Returns -1 when request is ready to be carried out, otherwise the exit code, with any words for
// the user in message. Nothing is printed here for the errors found below; the caller does that.
// On an error request may be partly filled and is not to be used.
int parseRenderCommand(int argc, char** argv, RenderRequest& request, std::string& message) {
  CLI::App app{"Renders a Kelp Orbit view at any size to a PNG or PCX picture, or its escape counts to a NumPy .npy file.", Program};
  // Numbers are taken as text and converted here, in decimal: CLI11 would read 010 as eight.
  std::string input, output, centre, julia, size, zoom, saveView, limit, threads, rotate, formula, stretch;
  bool mandelbrot = false, quiet = false;
  const OptionTable& rows = RenderOptionTable;
  // Called without a name this removes CLI11's own help flag, so that the table's --help row can
  // be added without a clash.
  app.set_help_flag();
  bool help = false;
  addFlagRow(app, rows, "--help", help);
  addOptionRow(app, rows, "file", input);
  addOptionRow(app, rows, "--output", output);
  addOptionRow(app, rows, "--save-view", saveView);
  // These checks run while CLI11 parses. The conversions further down rely on that: *limitOf,
  // *sizeOf and *formulaOf are dereferenced with only a test that the text is not empty. A check
  // loosened here needs a test there.
  addOptionRow(app, rows, "--centre", centre)
      ->check(checkedBy([](const std::string& t) { return pointOf(t).has_value(); }, "two decimals X,Y"));
  addOptionRow(app, rows, "--zoom", zoom)
      ->check(checkedBy([](const std::string& t) { return isZoom(t); }, "a decimal from 1e-300 to 1e300000"));
  addOptionRow(app, rows, "--rotate", rotate)
      ->check(checkedBy([](const std::string& t) { return isRotation(t); },
                        "a decimal of degrees from -360000 to 360000"));
  addOptionRow(app, rows, "--stretch", stretch)
      ->check(checkedBy([](const std::string& t) { return stretchOf(t).has_value(); },
                        "A,ANGLE: a decimal from 1/64 to 64 and one of degrees"));
  addOptionRow(app, rows, "--limit", limit)
      ->check(checkedBy([](const std::string& t) { return limitOf(t).has_value(); },
                        "a whole number 1 to 100000000, auto or auto:N"));
  auto* juliaOption =
      addOptionRow(app, rows, "--julia", julia)
          ->check(checkedBy([](const std::string& t) { return pointOf(t).has_value(); }, "two decimals X,Y"));
  // CLI11 refuses a line with both options, so the order in which they are applied to the view
  // below never decides between them.
  addFlagRow(app, rows, "--mandelbrot", mandelbrot)->excludes(juliaOption);
  addOptionRow(app, rows, "--formula", formula)
      ->check(checkedBy([](const std::string& t) { return formulaOf(t).has_value(); },
                        std::string("one of ") + formulaNames()));
  addOptionRow(app, rows, "--size", size)
      ->check(checkedBy([](const std::string& t) { return sizeOf(t).has_value(); }, "W or WxH, 1 to 65535 each"));
  addFlagRow(app, rows, "--find-minibrot", request.findMinibrot);
  addOptionRow(app, rows, "--threads", threads)
      ->check(checkedBy([](const std::string& t) { return wholeIn(t, 1, MaxThreads); },
                        "a whole number 1 to 1024"));
  ColourValues given;
  // Each rule ties an option's name to the member of ColourValues that holds its text, so the
  // command line and a picture's stored options share one set of names and checks. --palette gets
  // no check at this stage: its text goes on to colourOptionsOfValues, whose reason is reported
  // instead.
  for (const ColourValueRule& rule : ColourValueRules) {
    CLI::Option* option = addOptionRow(app, rows, rule.name, given.*(rule.value));
    if (std::string_view(rule.name) != "--palette") option->check(checkedBy(rule.accepts, rule.wanted));
  }
  // References, not copies: what is written through them below lands in given, which
  // colourOptionsOfValues reads at the end.
  std::string &colouring = given.colouring, &palette = given.palette, &paletteOffset = given.paletteOffset,
              &paletteScale = given.paletteScale, &interior = given.interior;
  addFlagRow(app, rows, "--quiet", quiet);
  bool version = false;
  addFlagRow(app, rows, "--version", version);
  if (const int end = readCommandLine(app, Program, argc, argv, help, version, message); end >= 0) return end;

  // The count tells a file name given as "" from none given. Without this test an empty name, as
  // from an unset shell variable, would quietly draw the start-up view.
  if (app.count("file") > 0 && input.empty()) {
    message = std::string(Program) + ": the name of the view to draw is empty (see --help)";
    return ExitUsage;
  }
  // Either target is enough: --save-view alone writes the view and draws nothing.
  if (output.empty() && saveView.empty()) {
    message = std::string(Program) + ": --output is required (see --help)";
    return ExitUsage;
  }
  RenderView& view = request.view;
  // The base for all that follows: without an input file, whatever no option sets keeps its
  // start-up value.
  view = viewOfParams(FractalParams{});  // the start-up settings
  ViewColours fileColours;
  if (!input.empty()) {
    std::string reason;
    if (!readViewSource(input, view, fileColours, reason)) {
      message = std::string(Program) + ": cannot read " + printableText(input) + ": " + reason;
      return ExitFileError;
    }
  }
  // A picture this program wrote carries its colours too: they are its own again unless
  // the command line gives any colour option.
  std::string storedPalette;
  // A single colour option drops all of a picture's stored colours: with --depth 16 alone its
  // stored gradient is not taken either. The view file's colours further down are instead replaced
  // one by one.
  bool coloursGiven = false;
  for (const ColourValueRule& rule : ColourValueRules) coloursGiven = coloursGiven || app.count(rule.name) > 0;
  // Counts need no colours: a coloured picture's stored ones do not apply to them.
  if (!input.empty() && !coloursGiven && pictureTypeOf(output) != PictureType::Npy) {
    std::vector<uint8_t> bytes;
    const FileHead head = readSourceHead(input, bytes);
    std::string stored;
    // A source that is not a PNG, or has no such text, is no error: the colour values just stay as
    // they were.
    if (head.outcome == FileHead::Read && textOfPng(bytes.data(), bytes.size(), ColouringTextKey, stored)) {
      std::string reason;
      if (!takeStoredColours(stored, given, reason)) {
        message = std::string(Program) + ": cannot read " + printableText(input) + ": its colouring: " + reason;
        return ExitFileError;
      }
      // The picture's own gradient, never a file of the name it gives: that is whatever
      // lies under that name here and now, or any path a forged picture chose.
      Gradient builtIn;
      // The first operand also does the work of filling storedPalette. Only when the picture
      // carries no stops does the name matter, and then it must be a built-in one: smooth with
      // "ember" goes on, smooth with "my.map" ends here. Bands use no gradient, so they pass in
      // any case.
      if (!textOfPng(bytes.data(), bytes.size(), PaletteTextKey, storedPalette) && !colouring.empty() && colouring != "bands" &&
          !builtInGradient(palette.empty() ? "program" : palette, builtIn)) {
        message = std::string(Program) + ": cannot read " + printableText(input) + ": its colouring names the palette " +
                  printableText(palette, 200) + ", which it does not carry";
        return ExitFileError;
      }
    }
  }
  // A view file's colours, each one that the command line does not give; counts need none.
  if (!fileColours.empty() && pictureTypeOf(output) != PictureType::Npy) {
    // Fills a value only if the command line left the option out and the file has something for
    // it.
    auto take = [&](const char* name, std::string& value, const std::string& stored) {
      if (app.count(name) == 0 && !stored.empty()) value = stored;
    };
    take("--colouring", colouring, fileColours.colouring);
    // Copied before the next four calls overwrite them, so that the command line's own values can
    // be put back if the colouring turns out to be bands.
    const std::string givenPalette = palette, givenOffset = paletteOffset, givenScale = paletteScale,
                      givenInterior = interior;
    take("--palette", palette, fileColours.palette);
    take("--palette-offset", paletteOffset, fileColours.paletteOffset);
    take("--palette-scale", paletteScale, fileColours.paletteScale);
    take("--interior", interior, fileColours.interior);
    take("--samples", given.samples, fileColours.samples);
    take("--depth", given.depth, fileColours.depth);
    // The stops are the file's palette: another --palette replaces them.
    if (app.count("--palette") == 0) storedPalette = fileColours.stops;
    // --colouring bands takes none of the file's palette values.
    if (colouring.empty() || colouring == "bands") {
      // Only the palette's values go back to what they were; the file's samples and depth still
      // apply to bands.
      palette = givenPalette, paletteOffset = givenOffset, paletteScale = givenScale, interior = givenInterior;
      storedPalette.clear();
    }
  }
  if (const auto point = pointOf(centre)) {
    setViewValue(view, ViewValue::CentreX, point->first);
    setViewValue(view, ViewValue::CentreY, point->second);
  }
  if (!zoom.empty()) setViewValue(view, ViewValue::Zoom, zoom);
  if (!rotate.empty()) view.rotationDecimal = rotate;
  if (const auto s = stretchOf(stretch)) std::tie(view.stretchDecimal, view.stretchAngleDecimal) = *s;
  if (!formula.empty()) view.formula = *formulaOf(formula);
  if (!limit.empty()) {
    // This given is the limit and hides the ColourValues of the same name within the block. For
    // auto it is 0, so the view keeps its limit until renderCommand replaces it; a plain number
    // makes the ceiling 0, which switches the search off there.
    const auto [given, ceiling] = *limitOf(limit);
    if (given > 0) view.limit = given;
    request.limitCeiling = ceiling;
  }
  if (const auto point = pointOf(julia)) {
    setViewValue(view, ViewValue::JuliaX, point->first);
    setViewValue(view, ViewValue::JuliaY, point->second);
    // Giving the point is enough to choose the Julia set. --mandelbrot, in turn, clears only the
    // flag and leaves the view's Julia point in place.
    view.julia = true;
  }
  if (mandelbrot) view.julia = false;
  if (!size.empty()) std::tie(view.width, view.height) = *sizeOf(size);
  // The reference a view file names belongs to the picture it holds: another centre, zoom,
  // set or size is drawn from its own centre.
  if (!centre.empty() || !zoom.empty() || !julia.empty() || mandelbrot || !size.empty() || !rotate.empty() ||
      !formula.empty() || !stretch.empty())
    view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  request.saveView = saveView;
  request.output = output;
  request.threads = threads.empty() ? coreCount() : *numberOf<int>(threads);
  request.quiet = quiet;
  ColourOptions& colours = request.colours;
  {
    std::string reason;
    // A negative code means the options were made. Otherwise the message names its source: a usage
    // error points to --help, a failure with stored stops in play names the input file, and
    // anything else gives the reason alone.
    if (const int code = colourOptionsOfValues(given, storedPalette, colours, reason); code >= 0) {
      if (code == ExitUsage)
        message = std::string(Program) + ": " + reason + " (see --help)";
      else if (!storedPalette.empty())
        message = std::string(Program) + ": cannot read " + printableText(input) + ": " + reason;
      else
        message = std::string(Program) + ": " + reason;
      return code;
    }
  }
  // Tested on the merged values, as the two halves may come from different places: a view file can
  // bring the distance colouring and the command line the formula.
  if (colours.kind == ColouringKind::Distance && view.formula.kind != FormulaKind::Mandelbrot) {
    message = std::string(Program) + ": --colouring distance draws the mandelbrot formula alone, not " +
              nameOf(view.formula) + " (see --help)";
    return ExitUsage;
  }
  if (colours.depth == 16 && colours.kind == ColouringKind::Bands && colours.samples == 1) {
    message = std::string(Program) + ": --depth 16 needs an RGB picture: --colouring smooth or distance, "
                                     "or --samples (see --help)";
    return ExitUsage;
  }
  // With only a view to save there is no picture name whose type or width could be wrong.
  if (output.empty()) return -1;
  if (pictureTypeOf(output) == PictureType::Pcx && !isPaletted(colours)) {
    message = std::string(Program) + ": " + printableText(output) +
              ": a PCX picture holds the program's bands only, without --colouring, --samples or --depth";
    return ExitUsage;
  }
  if (pictureTypeOf(output) == PictureType::Unknown) {
    message = std::string(Program) + ": " + printableText(output) + ": the picture's name must end in .png, .pcx or .npy";
    return ExitUsage;
  }
  // The width may come from the input file as well as from --size, so the check on --size could
  // not cover this.
  if (pictureTypeOf(output) == PictureType::Pcx && view.width > MaxPcxWidth) {
    message = std::string(Program) + ": " + printableText(output) + ": a PCX picture is at most " +
              std::to_string(MaxPcxWidth) + " pixels wide";
    return ExitUsage;
  }
  return -1;
}

// Returns the process's exit code: 0 when what was asked for is done, warnings or not.
int renderCommand(int argc, char** argv) {
  RenderRequest request;
  std::string message;
  const int end = parseRenderCommand(argc, argv, request, message);
  if (end >= 0) {
    if (!message.empty()) std::fprintf(stderr, "%s\n", printableText(message).c_str());
    return end;
  }
  const std::string& output = request.output;
  const int threads = request.threads;
  const bool quiet = request.quiet;
  // Comes before the view is saved, so that --save-view with --find-minibrot writes the place
  // found and not the one the search began from.
  if (request.findMinibrot) {
    std::string reason;
    const auto minibrot = findMinibrot(request.view, reason);
    if (!minibrot) {
      std::fprintf(stderr, "%s: no minibrot: %s\n", Program, reason.c_str());
      return ExitFileError;
    }
    request.view = viewOfMinibrot(request.view, *minibrot);
    if (!quiet)
      std::printf("minibrot of period %lld, size %s, at %s, %s\n", static_cast<long long>(minibrot->period),
                  minibrot->size.c_str(), minibrot->x.c_str(), minibrot->y.c_str());
  }
  // A reference into request, so the limit chosen later is seen by the progress callbacks and the
  // drawing alike.
  RenderView& view = request.view;
  // Done before any drawing: if the picture then fails, the saved view stays.
  if (!request.saveView.empty()) {
    const std::string text = viewFileText(view, viewColoursOf(request.colours));
    AtomicFile file;
    FileFault fault;
    // The chain stops at the first step that fails. putBytes is not handed fault, so after its
    // failure the reason is empty and the words come from the error number in file.
    if (!beginFile(file, request.saveView, fault) || !putBytes(file, text.data(), text.size()) ||
        !finishFile(file, fault)) {
      const std::string reason = fault.reason.empty() ? std::strerror(file.error) : fault.reason;
      std::fprintf(stderr, "%s: cannot write %s: %s\n", Program, printableText(request.saveView).c_str(),
                   printableText(reason).c_str());
      return ExitFileError;
    }
    if (output.empty()) return 0;
  }

  // A signal that ends the run (Ctrl+C, SIGTERM, a closed terminal's SIGHUP) needs no
  // handler: the picture being written has no name yet, and goes with the process.
  const auto start = std::chrono::steady_clock::now();
  // The ticks stay unset when quiet or when stderr is no terminal, and bar.tick is then the test
  // below for whether to write or erase progress text. This keeps "\r" and escape codes out of
  // logs. The callbacks hold references to locals of this function, which must outlive
  // renderToFile.
  RenderProgress bar;
  if (!quiet && isatty(STDERR_FILENO)) {
    bar.tick = [&](int32_t rows) { drawProgress(rows, view, start); };
    bar.referenceTick = [&](int64_t done, int64_t total) { drawReferenceProgress(done, total); };
  }
  std::string drawnBy;
  bar.drawnBy = [&](const std::string& kernel) { drawnBy = kernel; };
  // Starts as the request's options and is replaced by those the drawing reports, so the summary
  // can show a fitted scale that request.colours does not have.
  ColourOptions used = request.colours;
  bar.colouredBy = [&](const ColourOptions& colours) { used = colours; };
  CountSummary counted;
  bar.counted = &counted;
  std::string reason;
  std::unique_ptr<ThreadPool> pool;
  if (request.limitCeiling > 0) {
    // The small pictures that choose the limit keep every thread busy.
    ThreadPool all(threads > 1 ? threads : 0);
    // Must come before counted.limit, threadsWorthStarting and renderToFile, which all read
    // view.limit. The block also ends the search's pool before the drawing's is made.
    view.limit = autoLimit(view, request.limitCeiling, all, [&](int32_t trying) {
      if (bar.tick) std::fprintf(stderr, "\rtrying limit %d ", trying), std::fflush(stderr);
    });
    // Returns to the line's start and erases to its end, so that later output does not run into
    // the remains of the progress text.
    if (bar.tick) std::fputs("\r\033[K", stderr);
  }
  counted.limit = view.limit;
  // A picture of one task is drawn on this thread: a worker would cost more than it.
  const int workers = threadsWorthStarting(view, threads);
  pool = std::make_unique<ThreadPool>(workers > 1 ? workers : 0);
  const bool ok = renderToFile(view, *pool, output, reason, &bar, request.colours);
  if (bar.tick) std::fputs("\r\033[K", stderr);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", Program, printableText(output).c_str(),
                 printableText(reason).c_str());
    return ExitFileError;
  }
  // Includes the search for an automatic limit, since start was taken before it, but neither the
  // minibrot search nor saving the view.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!quiet) {
    std::string limitText = std::to_string(view.limit);
    // Reaching the ceiling is told apart, as a higher one might have given another limit: with
    // auto:5000 a result of 5000 reads "5000 (auto, its ceiling)".
    if (request.limitCeiling > 0)
      limitText += view.limit >= request.limitCeiling ? " (auto, its ceiling)" : " (auto)";
    std::string scaleText;
    // Shown only where a scale was fitted and had a use: bands have no palette scale, and a .npy
    // file holds counts without colours.
    if (request.colours.autoScale && used.kind != ColouringKind::Bands && pictureTypeOf(output) == PictureType::Png) {
      char text[64];
      std::snprintf(text, sizeof text, ", palette scale %s%.6g (auto)", used.logarithmic ? "log:" : "", used.scale);
      scaleText = text;
    }
    std::string set = view.julia ? "Julia" : "Mandelbrot";
    // The default formula goes by the name of its set alone; any other gives its own name, with "
    // Julia" added for a Julia set.
    if (view.formula != Formula{}) set = nameOf(view.formula) + (view.julia ? " Julia" : "");
    std::printf("%s: %dx%d, %s, limit %s%s, %.3f s on %d thread%s (%s)\n", printableText(output).c_str(), view.width,
                view.height, set.c_str(), limitText.c_str(), scaleText.c_str(), seconds,
                threads, threads == 1 ? "" : "s", drawnBy.c_str());
    // Warnings go to stderr, so the buffered summary is flushed first to stand before them when
    // both streams end in one place.
    std::fflush(stdout);
    for (const std::string& words : warningsOf(counted))
      std::fprintf(stderr, "%s: warning: %s\n", Program, words.c_str());
  }
  return 0;
}
