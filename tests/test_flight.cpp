// A recorded flight: its recipe is a script the movie maker runs, whose frames at the
// stops' times are the stops' views, and the movie it makes is of those views.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "movie/path.h"
#include "movie/view.h"
#include "movie/work.h"
#include "render/flight.h"
#include "render/viewfile.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

RenderView viewAt(const std::string& x, const std::string& y, const std::string& zoom, int32_t limit) {
  RenderView view;
  view.width = 33, view.height = 19, view.limit = limit;  // odd: the movie's size is made even
  setViewValue(view, ViewValue::CentreX, x);
  setViewValue(view, ViewValue::CentreY, y);
  setViewValue(view, ViewValue::Zoom, zoom);
  return view;
}

// The views of a flight of three rests, the last deep, and a repeat of the first rest that
// is not a stop of its own.
FlightRecorder threeViewFlight() {
  FlightRecorder recorder;
  recorder.rest(viewAt("-0.5", "0", "1", 60), 10.25);
  recorder.rest(viewAt("-0.5", "0", "1", 60), 10.9);
  recorder.rest(viewAt("-0.7453", "0.1127", "300", 400), 11.26);
  recorder.rest(viewAt("-0.74529999999999999999999999123", "0.11270000000000000000000000456", "1e20", 3000),
                12.76);
  return recorder;
}

// "N VIEW" lines of --plan by frame number.
std::vector<std::string> planLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    EXPECT_EQ(line.substr(0, space), std::to_string(lines.size())) << line;
    lines.push_back(line.substr(space + 1));
  }
  return lines;
}

std::string withMovieMaker(const std::string& command) {
  return "PATH=" + shellQuoted(std::filesystem::path(KELP_MOVIE_EXE).parent_path().string()) + ":\"$PATH\" " +
         command;
}

}  // namespace

TEST(Flight, TheRecipeFliesThroughTheStopsAtTheirTimes) {
  const FlightRecorder recorder = threeViewFlight();
  ASSERT_EQ(recorder.stops().size(), 3u);
  ColourOptions colours;
  // A scale fitted to the picture at rest goes as its values.
  colours.kind = ColouringKind::Smooth, colours.paletteName = "ember", colours.autoScale = true;
  colours.logarithmic = true, colours.scale = 37.5, colours.offset = -0.25, colours.samples = 2;
  std::string recipe, reason;
  ASSERT_TRUE(flightRecipe(recorder.stops(), colours, 10, recipe, reason)) << reason;
  // At 10 frames a second the rests fall on frames 0, 10 (1.01 s) and 25 (2.51 s).
  EXPECT_NE(recipe.find("--times 0,1,2.5 --fps 10 --ease off --size 32x18"), std::string::npos) << recipe;
  EXPECT_NE(recipe.find("'--colouring' 'smooth' '--palette' 'ember' '--palette-offset' '-0.25' '--palette-scale' 'log:37.5'"), std::string::npos)
      << recipe;

  const ScratchDir scratch;
  std::string name;
  ASSERT_TRUE(writeNumberedFlight(scratch.path(), recipe, name)) << name;
  EXPECT_EQ(name, scratch / "FLIGHT0001.sh");
  ASSERT_TRUE(writeNumberedFlight(scratch.path(), recipe, name)) << name;
  EXPECT_EQ(name, scratch / "FLIGHT0002.sh");
  const RunResult r = runCommand(withMovieMaker("sh FLIGHT0001.sh --plan"), scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err << recipe;
  const std::vector<std::string> frames = planLines(r.out);
  ASSERT_EQ(frames.size(), 26u) << r.out;
  for (const auto& [frame, stop] : {std::pair{0, 0}, {10, 1}, {25, 2}})
    EXPECT_EQ(frames[static_cast<size_t>(frame)], lineOfView(recorder.stops()[static_cast<size_t>(stop)].view))
        << "frame " << frame;
  // Frames between go on through the zoom, deeper each one.
  for (size_t f = 1; f < frames.size(); ++f) {
    std::string why;
    const auto a = viewOfLine(frames[f - 1], why), b = viewOfLine(frames[f], why);
    ASSERT_TRUE(a && b) << why;
    EXPECT_GT(b->zoom, a->zoom) << f;
  }
}

TEST(Flight, ATinyMovieOfAFlight) {
  FlightRecorder recorder;
  recorder.rest(viewAt("-0.5", "0", "1", 30), 0.0);
  recorder.rest(viewAt("-0.75", "0.1", "8", 60), 0.5);
  recorder.rest(viewAt("-0.7453", "0.1127", "64", 120), 1.0);
  std::string recipe, reason;
  ASSERT_TRUE(flightRecipe(recorder.stops(), ColourOptions{}, 4, recipe, reason)) << reason;
  const ScratchDir scratch;
  std::ofstream(scratch / "flight.sh") << recipe;
  const RunResult r = runCommand(withMovieMaker("sh flight.sh --quiet --exact -o frames/"), scratch.path());
  ASSERT_EQ(r.exitCode, 0) << r.err << recipe;
  // Five frames, 0.25 s apart; those at the rests are the rests' own pictures.
  EXPECT_EQ(namesIn(scratch / "frames"),
            (std::vector<std::string>{"000000.png", "000001.png", "000002.png", "000003.png", "000004.png"}));
  for (const auto& [frame, stop] : {std::pair{"000000.png", 0}, {"000002.png", 1}, {"000004.png", 2}}) {
    RenderView view;
    ASSERT_TRUE(readViewSource(scratch / ("frames/" + std::string(frame)), view, reason)) << reason;
    RenderView wanted = recorder.stops()[static_cast<size_t>(stop)].view;
    wanted.width = 32, wanted.height = 18;
    EXPECT_EQ(lineOfView(view), lineOfView(wanted)) << frame;
    EXPECT_EQ(view.width, 32);
  }
}

TEST(Flight, TooShortAFlightIsRefused) {
  FlightRecorder recorder;
  std::string recipe, reason;
  EXPECT_FALSE(flightRecipe(recorder.stops(), ColourOptions{}, 30, recipe, reason));
  recorder.rest(viewAt("0", "0", "1", 10), 1.0);
  recorder.rest(viewAt("0", "0", "1", 10), 2.0);  // the same view: no second stop
  EXPECT_FALSE(flightRecipe(recorder.stops(), ColourOptions{}, 30, recipe, reason));
  EXPECT_EQ(reason, "a flight needs two views at rest at least");
  recorder.rest(viewAt("0", "0", "2", 10), 1.01);
  EXPECT_FALSE(flightRecipe(recorder.stops(), ColourOptions{}, 0, recipe, reason));
  // Two rests in one frame: the second a frame later.
  ASSERT_TRUE(flightRecipe(recorder.stops(), ColourOptions{}, 30, recipe, reason)) << reason;
  EXPECT_NE(recipe.find("--times 0,0.03333333333333333 "), std::string::npos) << recipe;
  // A name with a quote in it stays one word.
  ColourOptions colours;
  colours.kind = ColouringKind::Distance, colours.paletteName = "it's.map";
  ASSERT_TRUE(flightRecipe(recorder.stops(), colours, 30, recipe, reason));
  EXPECT_NE(recipe.find("'--palette' 'it'\\''s.map'"), std::string::npos) << recipe;
}

TEST(Flight, TheMovieMakersTimesAreCheckedWithOneLine) {
  const std::string views = " --from 'centre=-0.5,0 zoom=1 limit=20' --to 'centre=-0.75,0.1 zoom=50 limit=40' --plan";
  const struct {
    const char* times;
    const char* says;
  } cases[] = {
      {"--times 1,2", "--times: '1,2' is not seconds from 0, rising, between commas (0,2.5,6)"},
      {"--times 0,0", "is not seconds from 0, rising"},
      {"--times 0,x", "is not seconds from 0, rising"},
      {"--times 0,", "is not seconds from 0, rising"},
      {"--times 0", "is not seconds from 0, rising"},
      {"--times 0,2e6", "is not seconds from 0, rising"},
      {"--times $'0,1\\033]0;X\\007'", "is not seconds from 0"},
      {"--times 0,1 --seconds 3", "--times gives the movie's length: no --seconds"},
      {"--times 0,1,2", "--times gives 3 times for 2 views"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times);
    const RunResult r = runCommandInScratch("bash -c " + shellQuoted(shellQuoted(KELP_MOVIE_EXE) + views + " " + c.times));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(Flight, AWorkFoldersRecipeKeepsTheTimes) {
  MovieSettings settings;
  settings.stops = {viewAt("-0.5", "0", "1", 20), viewAt("-0.75", "0.1", "8", 40), viewAt("-0.75", "0.1", "64", 80)};
  settings.times = {0.0, 0.1, 2.0 / 3.0};
  settings.seconds = settings.times.back();
  std::string reason;
  const auto read = settingsOfRecipe(recipeText(settings), reason);
  ASSERT_TRUE(read) << reason;
  EXPECT_EQ(read->times, settings.times);
  EXPECT_EQ(frameCount(*read), 21);  // a frame at every 1/30 s from 0 to 2/3, both included
  for (const auto& [line, says] : {std::pair{"times=0,1,2,3", "gives 4 times for 3 views"},
                                   std::pair{"times=0,2,1", "cannot be read"}, std::pair{"times=1,2,3", "cannot be read"},
                                   std::pair{"times=0,1,x", "cannot be read"}}) {
    SCOPED_TRACE(line);
    std::string text = recipeText(settings);
    const size_t at = text.find("times=");
    text.replace(at, text.find('\n', at) - at, line);
    EXPECT_FALSE(settingsOfRecipe(text, reason));
    EXPECT_NE(reason.find(says), std::string::npos) << reason;
  }
}
