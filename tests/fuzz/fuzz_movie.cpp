// Fuzzes what the movie maker reads: a view line (--from, --via, --to and the plan's lines),
// a work folder's recipe read back when a run resumes, its command line with --plan, each
// planned when the plan is small, and the pieces of a work folder assembled into a movie.
//
// An input is one byte that chooses, then the text: 0 a view line, 1 a recipe (movie.txt in
// a work folder), 2 the arguments, one a line, of a run with --plan; or 3, then a byte that
// chooses one of a small movie's pieces and the bytes of its file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "movie/command.h"
#include "movie/path.h"
#include "movie/view.h"
#include "movie/work.h"
#include "render/decimal.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"

namespace {

// Plans of more frames than this, or deeper than 10^MaxPlannedZoomPower, are not made here:
// a plan's time grows with its frames, and with the digits of its depth.
constexpr int32_t MaxPlannedFrames = 48;
constexpr double MaxPlannedZoomPower = 10000;

bool shallow(const std::string& text) {
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && std::string_view(" \t\n,=").find(text[i]) == std::string_view::npos) {
      word.push_back(text[i]);
      continue;
    }
    if (decimalMagnitude(word) > MaxPlannedZoomPower) return false;
    word.clear();
  }
  return true;
}

bool oneLine(const std::string& reason) { return !reason.empty() && reason.find('\n') == std::string::npos; }

bool sameStop(const RenderView& a, const RenderView& b) {
  for (ViewValue v : {ViewValue::CentreX, ViewValue::CentreY, ViewValue::Zoom})
    if (decimalOf(a, v) != decimalOf(b, v)) return false;
  return true;
}

void viewLine(const std::string& line) {
  std::string reason;
  const auto view = viewOfLine(line, reason);
  if (!view) {
    require(oneLine(reason), "a refused view line gets one line that says why");
    return;
  }
  require(view->limit >= 1 && view->limit <= MaxRenderLimit, "a view line's limit lies in 1..100000000");
  require(view->zoom >= 1e-300 && decimalMagnitude(decimalOf(*view, ViewValue::Zoom)) <= MaxZoomPower,
          "a view line's zoom lies in the renderer's range");
  require(std::fabs(view->centreX) < 1e300 && std::fabs(view->centreY) < 1e300 && std::fabs(view->juliaX) < 1e300 &&
              std::fabs(view->juliaY) < 1e300,
          "a view line's centre and Julia constant lie in the renderer's range");
  const auto again = viewOfLine(lineOfView(*view), reason);
  require(again && *again == *view, "a view line written and read back is the same view");
}

// The plan's own promises: every frame made from pieces that are in it, wholly, the first
// frame at the first stop and the last at the last.
void checkPlan(const MovieSettings& settings) {
  const MoviePlan plan = planMovie(settings);
  require(static_cast<int32_t>(plan.frames.size()) == frameCount(settings), "a plan has every frame");
  std::set<std::string> names;
  for (const MoviePiece& piece : plan.pieces)
    require(names.insert(piece.name).second && piece.width >= 1 && piece.height >= 1,
            "each piece has a name of its own and a size");
  for (const MovieFrame& frame : plan.frames) {
    require(!frame.sources.empty() && frame.sources.size() <= 2, "a frame has one or two sources");
    double weight = 0.0;
    for (const FrameSource& s : frame.sources) {
      require(s.piece >= 0 && static_cast<size_t>(s.piece) < plan.pieces.size(), "a source is a piece of the plan");
      require(std::isfinite(s.row0) && std::isfinite(s.column0) && std::isfinite(s.scale) && s.scale > 0,
              "a source's place in its piece is finite");
      weight += s.weight;
    }
    require(std::fabs(weight - 1.0) < 1e-9, "a frame's sources weigh 1 in all");
    require(frame.view.width == settings.width && frame.view.height == settings.height,
            "a frame's view is of the movie's size");
  }
  require(sameStop(plan.frames.front().view, settings.stops.front()) &&
              sameStop(plan.frames.back().view, settings.stops.back()),
          "a plan starts at the first stop and ends at the last");
}

void recipe(const std::string& text) {
  std::string reason;
  const auto settings = settingsOfRecipe(text, reason);
  // The same text read back from a work folder.
  {
    const ScratchWorkingDirectory scratch;
    writeBytes(RecipeName, std::vector<uint8_t>(text.begin(), text.end()));
    std::string why;
    const auto read = readWork(".", why);
    require(read.has_value() == settings.has_value() && (read || why == std::string("./") + RecipeName + ": " + reason),
            "a work folder's recipe reads as its text does");
    if (read) require(recipeText(*read) == recipeText(*settings), "a work folder's recipe reads as its text does");
  }
  if (!settings) {
    require(oneLine(reason), "a refused recipe gets one line that says why");
    return;
  }
  const MovieSettings& s = *settings;
  require(s.stops.size() >= 2, "a recipe has two views");
  require(s.width >= 1 && s.width <= MaxRenderSide / 2 && s.height >= 1 && s.height <= MaxRenderSide / 2,
          "a recipe's frames are 1 to 32767 pixels each way");
  require(s.fps >= 1 && s.fps <= 240, "a recipe's rate is 1 to 240 frames a second");
  require(s.seconds >= 0.001 && s.seconds <= 1e6, "a recipe's movie is 0.001 to 1000000 seconds long");
  require(frameCount(s) <= MaxMovieFrames, "a recipe's movie has at most a million frames");
  require(!s.limit || (*s.limit >= 1 && *s.limit <= MaxRenderLimit), "a recipe's limit lies in 1..100000000");
  const std::string written = recipeText(s);
  const auto again = settingsOfRecipe(written, reason);
  require(again && recipeText(*again) == written, "a recipe written and read back is the same recipe");
  if (frameCount(s) <= MaxPlannedFrames && shallow(text)) checkPlan(s);
}

void planCommand(const uint8_t* data, size_t size) {
  if (!shallow(std::string(reinterpret_cast<const char*>(data), size))) return;
  // A short movie whatever the lines ask (a second --seconds or --fps is refused).
  std::vector<std::string> args{"kelp-orbit-movie", "--plan", "--seconds", "1", "--fps", "12"};
  appendLines(data, size, args);
  std::vector<char*> argv = argvOf(args);
  const ScratchWorkingDirectory scratch;
  const int end = movieCommand(static_cast<int>(args.size()), argv.data());
  require(end >= 0 && end <= 2, "a run ends with 0, 1 or 2");
  require(namesIn().empty(), "a plan writes nothing");
}

// A writer that keeps nothing: what assembling a movie asks of its frames is checked.
class NoMovie final : public MovieWriter {
 public:
  bool add(const uint8_t*, const std::string& viewText, std::string&) override {
    require(!viewText.empty(), "a frame carries its view");
    ++frames;
    return true;
  }
  bool finish(std::string&) override { return true; }
  int32_t frames = 0;
};

// A small movie's plan, the bytes written as one of its pieces and the others made by the
// renderer, then the movie assembled from the folder: a piece that is not its picture is
// refused with its name, never read past its end.
void pieces(const uint8_t* data, size_t size) {
  MovieSettings settings;
  std::string reason;
  settings.stops = {*viewOfLine("centre=-0.75,0 zoom=1 limit=20", reason),
                    *viewOfLine("centre=-0.7,0.1 zoom=4 limit=30", reason)};
  settings.width = 6, settings.height = 4, settings.fps = 3, settings.seconds = 1;
  const MoviePlan plan = planMovie(settings);
  const ScratchWorkingDirectory scratch;
  static ThreadPool pool(1);
  const size_t which = size > 0 ? data[0] % plan.pieces.size() : 0;
  for (size_t i = 0; i < plan.pieces.size(); ++i)
    if (i != which) require(makePiece(".", plan.pieces[i], settings.colours, pool, {}, reason), "a piece is made");
  writeBytes(plan.pieces[which].name, std::vector<uint8_t>(data + (size > 0), data + size));
  NoMovie movie;
  if (assembleMovie(".", settings, plan, movie, pool, {}, reason))
    require(movie.frames == frameCount(settings), "a movie assembled holds every frame");
  else
    require(oneLine(reason) && reason.find(plan.pieces[which].name) != std::string::npos,
            "a piece that cannot be read is named in one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      viewLine(text);
      break;
    case 1:
      recipe(text);
      break;
    case 2:
      planCommand(data + 1, size - 1);
      break;
    default:
      pieces(data + 1, size - 1);
  }
  return 0;
}
