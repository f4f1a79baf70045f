// A flight's stops and the movie maker's command line that flies them again.
#include "render/flight.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/filewriter.h"
#include "render/decimal.h"
#include "render/formula.h"

namespace {

// The one-line view the movie maker reads: centre, zoom, limit, a Julia constant, the
// formula, the turn and the stretch.
std::string lineOf(const RenderView& view) {
  // These four values are written for every view; the parts after them are added only where the
  // view has them, so a plain view gives a short line.
  std::string line = "centre=" + decimalOf(view, ViewValue::CentreX) + "," + decimalOf(view, ViewValue::CentreY) +
                     " zoom=" + decimalOf(view, ViewValue::Zoom) + " limit=" + std::to_string(view.limit);
  if (view.julia) line += " julia=" + decimalOf(view, ViewValue::JuliaX) + "," + decimalOf(view, ViewValue::JuliaY);
  if (view.formula != Formula{}) line += " formula=" + nameOf(view.formula);
  // The turn and the stretch go as the decimal text the view holds, with no conversion through a
  // double that could lose digits.
  if (!view.rotationDecimal.empty()) line += " rotate=" + view.rotationDecimal;
  if (!view.stretchDecimal.empty()) line += " stretch=" + view.stretchDecimal + "," + view.stretchAngleDecimal;
  return line;
}

// The word as the shell takes it back: in single quotes, each quote closed and escaped.
std::string shellWord(const std::string& word) {
  // Inside single quotes the shell expands nothing, so only the quote itself needs care: it's
  // becomes 'it'\''s'. The view's line has spaces in it and must reach the movie maker as one
  // argument.
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Seventeen significant digits bring back the same double when read again: 0.1 is written
// 0.10000000000000001.
std::string exactText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The renderer's colour options that make these colours.
std::vector<std::string> colourWords(const ColourOptions& o) {
  // The words are collected raw; flightRecipe quotes each one, so quoting here would do it twice.
  std::vector<std::string> words;
  if (o.kind != ColouringKind::Bands) {
    words = {"--colouring", o.kind == ColouringKind::Smooth ? "smooth" : "distance", "--palette",
             o.paletteName.empty() ? "program" : o.paletteName};
    // A movie takes one scale: a fitted one goes as the values it was fitted to.
    if (o.offsetGiven || o.offset != 0.0) words.insert(words.end(), {"--palette-offset", exactText(o.offset)});
    // The prefix travels inside the same word as the number: a logarithmic scale of 0.5 is
    // log:0.5.
    words.insert(words.end(), {"--palette-scale", (o.logarithmic ? "log:" : "") + exactText(o.scale)});
    words.insert(words.end(), {"--interior", textOfColour(o.interior)});
  }
  // Samples and depth apply to bands as well, so they stand outside the test above; 1 and 8 are
  // left unsaid.
  if (o.samples != 1) words.insert(words.end(), {"--samples", std::to_string(o.samples)});
  if (o.depth != 8) words.insert(words.end(), {"--depth", std::to_string(o.depth)});
  return words;
}

// The movie maker's keyframed frames are at most 32765 pixels a side.
constexpr int32_t MaxMovieSide = 32765;

}  // namespace

// Only the last stop is compared, so going from A to B and back to A makes three stops. A repeated
// view keeps the time at which it was first reached.
void FlightRecorder::rest(const RenderView& view, double seconds) {
  if (!stops_.empty() && stops_.back().view == view) return;
  stops_.push_back({view, seconds});
}

// text is written only on success and reason only on failure; the checks come before the first
// change to text.
bool flightRecipe(const std::vector<FlightStop>& stops, const ColourOptions& colours, int32_t fps,
                  std::string& text, std::string& reason) {
  if (stops.size() < 2) {
    reason = "a flight needs two views at rest at least";
    return false;
  }
  if (fps < 1 || fps > 240) {
    reason = "frames a second are 1 to 240";
    return false;
  }
  // Each time on a frame, one frame later than the one before at least.
  std::vector<int64_t> frames;
  for (const FlightStop& stop : stops) {
    // A time before the first stop's counts as 0, so a clock that stepped back gives no negative
    // frame.
    const double seconds = std::max(0.0, stop.seconds - stops.front().seconds);
    int64_t frame = std::llround(std::min(seconds, 1e6) * fps);
    // Two stops may round to one frame, and the later is then pushed on. At 30 frames a second,
    // stops at 10, 10.01 and 12 s round to frames 0, 0 and 60 and become 0, 1 and 60.
    if (!frames.empty()) frame = std::max(frame, frames.back() + 1);
    frames.push_back(frame);
  }
  if (static_cast<double>(frames.back()) > 1e6 * fps) {
    reason = "the flight is longer than a million seconds";
    return false;
  }
  std::string times;
  // The times are worked out again from the frames, not copied from the stops, so they carry the
  // rounding and the pushes made above.
  for (const int64_t frame : frames)
    times += (times.empty() ? "" : ",") + shortestDecimal(static_cast<double>(frame) / fps);
  const RenderView& first = stops.front().view;
  // The cap comes before the low bit is cleared, and the floor of 2 last: 1081 gives 1080, 40000
  // gives 32764, and 1 gives 2.
  auto even = [](int32_t side) { return std::max<int32_t>(2, std::min(side, MaxMovieSide) & ~1); };
  const std::string size = std::to_string(even(first.width)) + "x" + std::to_string(even(first.height));

  text = "#!/bin/sh\n";
  text += "# A flight through " + std::to_string(stops.size()) + " views in " +
          shortestDecimal(static_cast<double>(frames.back()) / fps) + " s, recorded by Kelp Orbit.\n";
  text += "# Its movie: sh THIS -o flight.mp4 (--plan lists its frames; --exact renders each).\n";
  // With exec the movie maker replaces the shell, so its exit status is the script's. Each line
  // from here to the last must end in a backslash, or the command would be cut short.
  text += "exec kelp-orbit-movie \\\n";
  for (size_t i = 0; i < stops.size(); ++i) {
    // At least two stops are certain here, so there is one --from and one --to, with the stops
    // between them as --via in order of flight.
    const char* option = i == 0 ? "--from" : i + 1 == stops.size() ? "--to" : "--via";
    text += std::string("  ") + option + " " + shellWord(lineOf(stops[i].view)) + " \\\n";
  }
  text += "  --times " + times + " --fps " + std::to_string(fps) + " --ease off --size " + size + " \\\n";
  const std::vector<std::string> words = colourWords(colours);
  if (!words.empty()) {
    text += " ";
    for (const std::string& word : words) text += " " + shellWord(word);
    text += " \\\n";
  }
  // Left outside shellWord so that the shell does expand it: arguments given to the script, such
  // as -o flight.mp4, are passed on unchanged after the recorded ones.
  text += "  \"$@\"\n";
  return true;
}

bool writeNumberedFlight(const std::string& folder, const std::string& recipe, std::string& nameOrReason) {
  AtomicFile file;
  FileFault fault;
  if (!beginNewFile(file, folder, fault)) {
    nameOrReason = fault.reason;
    return false;
  }
  if (!putBytes(file, recipe.data(), recipe.size())) {
    // The reason is read from file.error before dropFile is handed the file.
    nameOrReason = std::strerror(file.error);
    dropFile(file);
    return false;
  }
  // Hides the formula's nameOf inside this function. Number 7 in folder out gives
  // out/FLIGHT0007.sh; a slash is added only where the folder lacks one, and the empty test comes
  // first because back() needs a character. Four digits fit name with room to spare.
  auto nameOf = [&](int number) {
    char name[16];
    std::snprintf(name, sizeof name, "FLIGHT%04d.sh", number);
    return folder.empty() ? std::string(name) : folder + (folder.back() == '/' ? "" : "/") + name;
  };
  if (finishFileAsNew(file, nameOf, MaxNumberedFlights, nameOrReason, fault)) return true;
  // EEXIST here means that no number was free, which deserves a plainer phrase than the system's;
  // other failures keep their own reason.
  nameOrReason = fault.error == EEXIST ? "every name up to FLIGHT9999.sh is taken" : fault.reason;
  return false;
}
