// kelp-orbit-explore's command line: the view to open, the window and its colours.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <optional>

#include "cli/cli11.h"
#include "hosts/explore/explorer.h"
#include "hosts/explore/optiontable.h"
#include "movie/view.h"
#include "platform/printable.h"
#include "render/decimal.h"
#include "render/viewfile.h"

namespace {

// Turns the command line into an ExploreRequest, in an order that decides which setting wins. The
// options are first read as text, then checked one by one; the view comes before the limit,
// colouring and palette, so those options override what a view file says. Gaps in the colours are
// filled next, and last the view is fitted to the screen. The first error ends the work with one
// message and an exit code, and by then request may be partly filled, so it is for use only after
// -1.
constexpr char Program[] = "kelp-orbit-explore";
constexpr int ExitFileError = 1;
constexpr int ExitUsage = 2;
constexpr int32_t LeastSide = 64, MostSide = 16384;

// The number has to take up the whole text: "12a", "+5" and a value too large for 32 bits give
// nothing, just as one outside low to high does.
std::optional<int32_t> wholeOf(std::string_view text, int32_t low, int32_t high) {
  int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < low || n > high)
    return std::nullopt;
  return n;
}

// A view file's colours as the explorer draws them: one sample, eight bits.
bool coloursOfFile(const ViewColours& file, ColourOptions& colours, std::string& reason) {
  // A colouring name that is none of these leaves the kind as the caller set it.
  if (file.colouring == "smooth") colours.kind = ColouringKind::Smooth;
  else if (file.colouring == "distance") colours.kind = ColouringKind::Distance;
  else if (file.colouring.empty() || file.colouring == "bands") colours.kind = ColouringKind::Bands;
  // Bands need no gradient, so the file's palette, scale, offset and interior colour are neither
  // read nor checked.
  if (colours.kind == ColouringKind::Bands) return true;
  colours.paletteName = file.palette.empty() ? "program" : file.palette;
  // Stops written in the file win over a palette name, which then need not be a built-in one; the
  // name still picks the default scale below.
  if (!file.stops.empty()) {
    if (!readGradientText(file.stops, colours.gradient, reason)) return false;
  } else if (!builtInGradient(colours.paletteName, colours.gradient)) {
    reason = "its palette '" + colours.paletteName + "' is not a built-in one";
    return false;
  }
  colours.scale = colours.paletteName == "program" ? 15.0 : 24.0;
  colours.autoScale = file.paletteScale.empty() || file.paletteScale == "auto";
  if (!colours.autoScale) {
    const bool logarithmic = file.paletteScale.starts_with("log:");
    // For "log:20" the four characters of the prefix are cut off, giving a logarithmic scale of
    // 20.
    const auto s = nearestDouble(logarithmic ? file.paletteScale.substr(4) : file.paletteScale);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers.
    if (!s || !(*s > 0.0)) {
      reason = "its palette scale '" + file.paletteScale + "' is not one";
      return false;
    }
    colours.logarithmic = logarithmic, colours.scale = *s;
  }
  if (!file.paletteOffset.empty()) {
    const auto o = nearestDouble(file.paletteOffset);
    if (!o) {
      reason = "its palette offset '" + file.paletteOffset + "' is not a number";
      return false;
    }
    colours.offset = *o, colours.offsetGiven = true;
  }
  if (!file.interior.empty() && !colourOfText(file.interior, colours.interior)) {
    reason = "its interior colour '" + file.interior + "' is not one";
    return false;
  }
  return true;
}

}  // namespace

int parseExploreCommand(int argc, char** argv, ExploreRequest& request, std::string& message) {
  CLI::App app{"Explores the Mandelbrot set and its Julia sets with a mouse, to any depth.", Program};
  const OptionTable& rows = ExploreOptionTable;
  // Called without a name, this removes CLI11's own help flag, leaving --help free for the table's
  // row.
  app.set_help_flag();
  bool help = false, version = false, noStatus = false, log = false;
  std::string input, size, limit, colouring, palette, script, threads;
  addFlagRow(app, rows, "--help", help);
  addOptionRow(app, rows, "view", input);
  addOptionRow(app, rows, "--size", size);
  addOptionRow(app, rows, "--limit", limit);
  addOptionRow(app, rows, "--colouring", colouring);
  addOptionRow(app, rows, "--palette", palette);
  addFlagRow(app, rows, "--no-status", noStatus);
  addFlagRow(app, rows, "--log", log);
  addOptionRow(app, rows, "--script", script);
  addOptionRow(app, rows, "--threads", threads);
  addFlagRow(app, rows, "--version", version);
  // A result of 0 or more is an exit code to end with; the option variables are examined only once
  // this call has let the program go on.
  if (const int end = readCommandLine(app, Program, argc, argv, help, version, message); end >= 0) return end;

  auto usage = [&](const std::string& what) {
    // The text can quote what the user typed, so it goes through printableText before it reaches
    // the terminal.
    message = std::string(Program) + ": " + printableText(what) + " (see --help)";
    return ExitUsage;
  };
  ScreenSize screen{1280, 720};
  if (!size.empty()) {
    const size_t x = size.find('x');
    const auto w = wholeOf(std::string_view(size).substr(0, x), LeastSide, MostSide);
    // Without an 'x', x + 1 would wrap to 0 and "800" would be read as both width and height; the
    // test makes it an error instead. "800x600x2" fails too, since "600x2" is not a whole number.
    const auto h = x == std::string::npos ? std::nullopt
                                          : wholeOf(std::string_view(size).substr(x + 1), LeastSide, MostSide);
    if (!w || !h) return usage("--size: '" + size + "' is not WxH, 64 to 16384 each");
    screen = {*w, *h};
  }
  if (!threads.empty()) {
    const auto n = wholeOf(threads, 1, 4096);
    if (!n) return usage("--threads: '" + threads + "' is not a whole number 1 to 4096");
    request.threads = *n;
  } else {
    request.threads = coreCount();
  }
  RenderView view = startUpView();
  ColourOptions& colours = request.colours;
  // The count tells an empty argument, which is an error, from no argument, which keeps the
  // start-up view.
  if (app.count("view") > 0) {
    if (input.empty()) return usage("the view to open is empty");
    std::string reason;
    bool ok = false;
    // Text with '=' and no '/' is taken as a view written on the command line. A file whose name
    // contains '=' can be opened by adding a directory, as in ./a=b.
    if (input.find('=') != std::string::npos && input.find('/') == std::string::npos) {
      const std::optional<RenderView> line = viewOfLine(input, reason);
      if (line) view = *line, ok = true;
    } else {
      ViewColours fileColours;
      // The colours are looked at only if the view was read, so reason keeps the first failure.
      ok = readViewSource(input, view, fileColours, reason) && coloursOfFile(fileColours, colours, reason);
    }
    if (!ok) {
      message = std::string(Program) + ": cannot open " + printableText(input) + ": " + printableText(reason);
      return ExitFileError;
    }
  }
  if (!limit.empty() && limit != "auto") {
    const auto n = wholeOf(limit, 1, MaxRenderLimit);
    if (!n) return usage("--limit: '" + limit + "' is not a whole number 1 to 100000000 or auto");
    // A limit given as a number also turns the automatic limit off; "auto" leaves both the view's
    // limit and autoLimit as they were.
    view.limit = *n;
    request.autoLimit = false;
  }
  if (!colouring.empty()) {
    if (colouring == "bands") colours.kind = ColouringKind::Bands;
    else if (colouring == "smooth") colours.kind = ColouringKind::Smooth;
    else if (colouring == "distance") colours.kind = ColouringKind::Distance;
    else return usage("--colouring: '" + colouring + "' is not bands, smooth or distance");
  }
  // The name is checked for bands too, though bands do not use it. A good name replaces a gradient
  // that came from the view file.
  if (!palette.empty() && !builtInGradient(palette, colours.gradient))
    return usage("--palette: '" + palette + "' is not program, kelp, ember, ocean or grey");
  if (colours.kind != ColouringKind::Bands) {
    if (!palette.empty()) colours.paletteName = palette;
    if (colours.paletteName.empty()) colours.paletteName = "program";
    // No stops means that neither a view file nor --palette has loaded a gradient, for example
    // when --colouring smooth is given alone.
    if (colours.gradient.stops.empty()) builtInGradient(colours.paletteName, colours.gradient);
    if (colouring.size() > 0 && palette.empty() && app.count("view") == 0) colours.autoScale = true;
    if (colours.scale == 15.0 && colours.paletteName != "program") colours.scale = 24.0;
  }
  // A view the explorer draws is its own: turned so that the real axis runs across, drawn
  // from whatever reference serves it.
  view = viewOnScreen(view, screen);
  // Clearing comes after viewOnScreen so that nothing of the old reference is left in the view
  // stored in request.
  view.referenceXDecimal.clear(), view.referenceYDecimal.clear(), view.referencePrecision = 0;
  request.view = view;
  request.status = !noStatus;
  request.log = log;
  request.script = script;
  // An empty script name in request stands for the window, so --script "" has to be refused here
  // or it would open the window.
  if (app.count("--script") > 0 && script.empty()) return usage("--script: the script's name is empty");
  return -1;
}
