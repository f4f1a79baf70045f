// kelp-orbit-explore as a program: scripted flights whose pictures and view files are the
// renderer's, and bad input refused with one line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "movie/picture.h"
#include "tests/support/png.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

// Runs the built explorer, renderer and movie programs through the shell and compares what they
// write. A test puts a script in a scratch directory and runs the explorer there; the script's
// screenshot and view lines leave a PNG and a view file of the flight's states. The renderer then
// draws a still from a view file, which must match the explorer's PNG or a frame of the movie made
// from the recorded flight. The last test passes bad arguments and scripts and checks the exit
// code, the message and the directory's contents.
std::string explore(const std::string& args) { return shellQuoted(KELP_EXPLORE_EXE) + " " + args; }
// Only the program's path is quoted; the arguments reach the shell as they stand, so a caller
// quotes its own.
std::string render(const std::string& args) { return shellQuoted(KELP_RENDER_EXE) + " " + args; }

// The pixels of two PNGs, the same when their pictures are.
void expectSamePicture(const std::string& a, const std::string& b) {
  const PngPicture x = readPng(a), y = readPng(b);
  ASSERT_TRUE(x.ok) << a;
  ASSERT_TRUE(y.ok) << b;
  EXPECT_EQ(x.width, y.width);
  EXPECT_EQ(x.height, y.height);
  // A paletted PNG and a true-colour one fail here even if they show the same colours, so the
  // movie test compares through readPicture.
  EXPECT_EQ(x.colourType, y.colourType);
  // Compared inside EXPECT_TRUE so that a mismatch is reported by the two file names, not by pixel
  // values.
  EXPECT_TRUE(x.pixels == y.pixels) << a << " and " << b << " differ";
}

// Each screenshot line is followed at once by a view line of the same name, with no move between
// them, so the PNG and the view file describe one state.
TEST(ExploreProgram, AScriptedFlightsPicturesAreTheRenderersStillsOfItsViews) {
  // Into the seahorse valley and on past the double path, in bands and in smooth colours.
  const std::string script =
      "size 160x96\n"
      "rest\n"
      "screenshot start.png\n"
      "view start.toml\n"
      "wheel 50 40 3\n"
      "drag 50 40 70 50\n"
      "wheel 80 48 4 fine\n"
      "screenshot valley.png\n"
      "view valley.toml\n"
      "key c\n"
      "screenshot smooth.png\n"
      "view smooth.toml\n"
      "type l2000\n"
      "key Enter\n"
      "key Backspace  # back to before the limit\n"
      "key Home\n"
      "screenshot home.png\n"
      "view home.toml\n";
  ScratchDir dir;
  writeBytes(dir / "flight.txt", std::vector<uint8_t>(script.begin(), script.end()));
  // The command runs in the scratch directory, so the relative names in the script are written
  // there.
  const RunResult run = runCommand(explore("--script flight.txt --log --threads 3"), dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // These names must match the screenshot and view pairs in the script.
  for (const char* name : {"start", "valley", "smooth", "home"}) {
    SCOPED_TRACE(name);
    const std::string n = name;
    const RunResult still = runCommand(render(n + ".toml -q -o " + n + "-still.png"), dir.path());
    ASSERT_EQ(still.exitCode, 0) << still.err;
    expectSamePicture(dir / (n + ".png"), dir / (n + "-still.png"));
  }
  // One log line for each picture at rest: the view's line and its times.
  EXPECT_NE(run.out.find("centre=0,0 zoom=1 limit="), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" exact "), std::string::npos);
}

TEST(ExploreProgram, ADeepViewOpenedFromAFileComesToRestOnTheRenderersStill) {
  ScratchDir dir;
  const std::string view =
      "centre = [\"-0.77568376800905379746948350393474104572824650461580039479495200\", "
      "\"0.13646736829469012473320440961784876519777211159246769640780019\"]\n"
      "zoom = \"1e45\"\nlimit = \"2000\"\n[colours]\ncolouring = \"smooth\"\npalette = \"ember\"\n";
  writeBytes(dir / "deep.toml", std::vector<uint8_t>(view.begin(), view.end()));
  const std::string script = "size 96x64\nwheel 30 20 2\nscreenshot deep.png\nview deep-rest.toml\n";
  writeBytes(dir / "s.txt", std::vector<uint8_t>(script.begin(), script.end()));
  const RunResult run = runCommand(explore("deep.toml --limit 2000 --script s.txt --threads 3"), dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string saved = readText(dir / "deep-rest.toml");
  // The picture check below compares the explorer with its own saved view and would hold even if
  // the wheel had done nothing. This line shows that it moved: two notches took 1e45 to 4e45, a
  // factor of 2 each.
  EXPECT_NE(saved.find("zoom = \"4e45\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("colouring = \"smooth\""), std::string::npos) << saved;
  const RunResult still = runCommand(render("deep-rest.toml -q -o still.png"), dir.path());
  ASSERT_EQ(still.exitCode, 0) << still.err;
  expectSamePicture(dir / "deep.png", dir / "still.png");
}

TEST(ExploreProgram, ARecordedFlightMakesAMovieWhoseFramesAtItsRestsAreTheStills) {
  // R, rests, R: the recipe's movie, each frame computed exactly, is at the first and the
  // last rest's time the renderer's still of the view saved there.
  const std::string script =
      "size 80x64\n"
      "rest\n"
      "key r\n"
      "view a.toml\n"
      "wheel 20 30 2\n"
      "view b.toml\n"
      "drag 30 20 40 24\n"
      "view c.toml\n"
      "key r\n";
  ScratchDir dir;
  writeBytes(dir / "flight.txt", std::vector<uint8_t>(script.begin(), script.end()));
  const RunResult run = runCommand(explore("--limit 200 --script flight.txt --threads 3"), dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The second R ends the recording that the first began, and the recipe is on disk when the
  // program exits.
  const std::string recipe = readText(dir / "FLIGHT0001.sh");
  ASSERT_NE(recipe.find("rotate=90"), std::string::npos) << recipe;
  // The frames of the rests: their times at the movie's frames a second.
  const size_t times = recipe.find("--times "), fps = recipe.find(" --fps ");
  // Both marks must be found before the list is cut out, since the arithmetic on npos would wrap
  // round.
  ASSERT_NE(times, std::string::npos) << recipe;
  ASSERT_NE(fps, std::string::npos) << recipe;
  std::vector<int> frames;
  // "--times " is 8 characters long and the list ends where " --fps " begins, so this relies on
  // the times coming first in the recipe.
  std::istringstream list(recipe.substr(times + 8, fps - times - 8));
  const double perSecond = std::stod(recipe.substr(fps + 7));
  // Times become frame numbers by rounding, not truncation: 0.29 s at 100 frames a second comes
  // out just under 29 in doubles, and a plain cast would pick frame 28.
  for (std::string t; std::getline(list, t, ',');) frames.push_back(static_cast<int>(std::lround(std::stod(t) * perSecond)));
  // An animation's frame may come to rest on the way too (a small picture is quick): a stop
  // of its own, between the first and the last.
  ASSERT_GE(frames.size(), 3u) << recipe;
  // The movie program's directory goes in front of PATH so that the recipe can call it by name.
  // The options after the file name are the recipe's own arguments.
  const std::string movie = "PATH=" + shellQuoted(std::filesystem::path(KELP_MOVIE_EXE).parent_path().string()) +
                            ":\"$PATH\" sh FLIGHT0001.sh --quiet --exact -o frames/";
  const RunResult made = runCommand(movie, dir.path());
  ASSERT_EQ(made.exitCode, 0) << made.err << recipe;
  // Only the first and last rests have a known place in the list. An extra stop on the way shifts
  // the index of b, so b is not compared.
  for (const auto& [n, at] : {std::pair<std::string, size_t>{"a", 0}, {"c", frames.size() - 1}}) {
    const size_t i = at;
    SCOPED_TRACE(n);
    const RunResult still = runCommand(render(n + ".toml -q -o " + n + "-still.png"), dir.path());
    ASSERT_EQ(still.exitCode, 0) << still.err;
    char frame[32];
    // Frame numbers are padded to six digits: frame 45 is frames/000045.png.
    std::snprintf(frame, sizeof frame, "frames/%06d.png", frames[i]);
    // The movie's frames are true colour, the still paletted: their colours are compared.
    MoviePicture a, b;
    std::string reason;
    ASSERT_TRUE(readPicture(dir / frame, a, reason)) << reason;
    ASSERT_TRUE(readPicture(dir / (n + "-still.png"), b, reason)) << reason;
    EXPECT_EQ(a.width, b.width);
    EXPECT_TRUE(a.rgb == b.rgb) << frame << " is not the still of " << n << ".toml";
  }
}

TEST(ExploreProgram, BadInputIsRefusedWithOneLineAndNothingWritten) {
  // The text in says need only occur somewhere in the error output.
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  // Code 2 goes with a bad option or a script whose content is wrong, code 1 with a file that
  // cannot be opened or read. The shell expands the printf cases into a real escape character and
  // a real newline, which the message must show as \x1b and \x0a.
  const Case cases[] = {
      {"--size 10x10", 2, "--size: '10x10' is not WxH, 64 to 16384 each"},
      {"--size 1280", 2, "is not WxH"},
      {"--limit 0", 2, "--limit: '0' is not a whole number"},
      {"--limit 12x", 2, "is not a whole number"},
      {"--threads many", 2, "--threads"},
      {"--colouring plaid", 2, "'plaid' is not bands, smooth or distance"},
      {"--palette \"$(printf '\\033[31m')\"", 2, "'\\x1b[31m' is not program"},
      {"--frobnicate", 2, "unknown option '--frobnicate'"},
      {"missing.toml", 1, "cannot open missing.toml"},
      {"'centre=1,2 zoom=-3'", 1, "cannot open centre=1,2 zoom=-3"},
      {"\"$(printf 'bad\\nname.toml')\"", 1, "cannot open bad\\x0aname.toml"},
      {"--script missing.txt", 1, "cannot read missing.txt"},
      {"--script bad.txt", 2, "bad.txt line 2: 'jump' is not an event"},
      {"--script badkey.txt", 2, "line 1: 'Hyper' is not a key"},
      {"--script badsize.txt", 2, "line 1: size takes WxH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ScratchDir dir;
    // The three scripts are written for every case, used or not, so that one expected listing
    // serves them all. The bad line of bad.txt comes after a good one, which tests the line number
    // in the message.
    writeBytes(dir / "bad.txt", {'r', 'e', 's', 't', '\n', 'j', 'u', 'm', 'p', '\n'});
    writeBytes(dir / "badkey.txt", {'k', 'e', 'y', ' ', 'H', 'y', 'p', 'e', 'r', '\n'});
    writeBytes(dir / "badsize.txt", {'s', 'i', 'z', 'e', ' ', '9', 'x', '9', '\n'});
    // SDL's dummy video driver needs no display, so the test can run on a machine without one.
    const RunResult run = runCommand("SDL_VIDEODRIVER=dummy " + explore(c.args), dir.path());
    EXPECT_EQ(run.exitCode, c.code) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.starts_with("kelp-orbit-explore: ")) << run.err;
    // The first newline must also be the last character. Empty output would pass this line, as
    // npos equals 0 - 1 in size_t, but the prefix check above fails it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"bad.txt", "badkey.txt", "badsize.txt"}));
  }
}

}  // namespace
