// kelp-orbit-render: the engine against the plain scalar loop, the picture against the
// program's own plot, the files as an independent decoder reads them, and its failures.
#include <gtest/gtest.h>
#include <hwy/targets.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gfx/screen.h"
#include "platform/png.h"
#include "render/colouring.h"
#include "render/command.h"
#include "render/deep.h"
#include "render/draw.h"
#include "render/kernel.h"
#include "render/exactmath.h"
#include "render/picture.h"
#include "render/viewfile.h"
#include "tests/support/dump.h"
#include "tests/support/golden.h"
#include "tests/support/png.h"
#include "tests/support/pil.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"
#include "tests/support/script.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::vector<uint32_t> scalarPicture(const RenderView& view) {
  std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
  scalarCounts(view, mapView(view), 0, view.height, counts.data());
  return counts;
}

Bytes coloursOf(const std::vector<uint32_t>& counts, int32_t limit) {
  Bytes colours(counts.size());
  coloursOfCounts(counts.data(), counts.size(), limit, colours.data());
  return colours;
}

// A sink that keeps the rows, checking that it is begun once, that the bands come whole
// and in order, each with the row above it (the band before's last), and that it is ended
// after the last.
class KeepingSink final : public FrameSink {
 public:
  Bytes picture;
  int begun = 0, ended = 0;

  bool begin(const FrameInfo& frame) override {
    frame_ = frame;
    ++begun;
    return true;
  }
  void encode(const uint8_t*, int32_t, int32_t, SinkScratch&, Bytes&) const override {
    ADD_FAILURE() << "a band encoded without the row above it";
  }
  // The row above, when there is one, ahead of the band's rows.
  void encodeBelow(const uint8_t* above, const uint8_t* rows, int32_t, int32_t count, SinkScratch&,
                   Bytes& out) const override {
    const auto width = static_cast<size_t>(frame_.width);
    out.clear();
    if (above != nullptr) out.assign(above, above + width);
    out.insert(out.end(), rows, rows + static_cast<size_t>(count) * width);
  }
  bool write(const Bytes& band, int32_t first, int32_t count) override {
    EXPECT_EQ(first, nextRow_);
    const auto width = static_cast<size_t>(frame_.width);
    const size_t above = first > 0 ? width : 0;
    EXPECT_EQ(band.size(), above + static_cast<size_t>(count) * width);
    if (band.size() < above) return false;
    EXPECT_TRUE(std::equal(band.begin(), band.begin() + above, picture.end() - above)) << "row " << first;
    nextRow_ = first + count;
    picture.insert(picture.end(), band.begin() + above, band.end());
    return true;
  }
  bool end() override {
    EXPECT_EQ(nextRow_, frame_.height);
    ++ended;
    return true;
  }

 private:
  FrameInfo frame_;
  int32_t nextRow_ = 0;
};

// The renderer's picture through a sink that keeps the rows.
Bytes renderedInMemory(const RenderView& view, int threads) {
  KeepingSink keep;
  EXPECT_TRUE(renderPicture(view, threads, keep));
  EXPECT_EQ(keep.begun, 1);
  EXPECT_EQ(keep.ended, 1);
  return keep.picture;
}

RenderView viewOf(double cx, double cy, double zoom, int32_t limit, int32_t w, int32_t h) {
  RenderView v;
  v.centreX = cx, v.centreY = cy, v.zoom = zoom, v.limit = limit, v.width = w, v.height = h;
  return v;
}

RenderView juliaOf(RenderView v, double jx, double jy) {
  v.julia = true, v.juliaX = jx, v.juliaY = jy;
  return v;
}

// The first place where two pictures differ, as "row r, column c: a != b".
std::string firstDifference(const Bytes& a, const Bytes& b, int32_t width) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "row " + std::to_string(i / width) + ", column " + std::to_string(i % width) + ": " +
             std::to_string(a[i]) + " != " + std::to_string(b[i]);
  return "";
}

std::string renderLine(const std::string& args) { return std::string("'") + KELP_RENDER_EXE + "' " + args; }

// A PNG of one pixel's header that carries these text chunks and no pixels: what a forged
// picture offers the renderer (the reader looks at no CRC, so each is zero).
Bytes pngWithTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::string& data) {
    const auto n = static_cast<uint32_t>(data.size());
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(n >> shift));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    png.insert(png.end(), 4, 0);
  };
  chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13));
  for (const auto& [key, text] : texts) chunk("tEXt", key + std::string(1, '\0') + text);
  chunk("IEND", "");
  return png;
}

// The text as a shell word in the tests' command lines, control bytes and all (sh has no
// $'...': printf makes them).
std::string withBytes(const std::string& printfFormat) { return "\"$(printf '" + printfFormat + "')\""; }

Bytes wordsToBytes(std::initializer_list<int> words) {
  Bytes bytes;
  for (int w : words)
    bytes.push_back(static_cast<uint8_t>(w & 0xFF)), bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  return bytes;
}

}  // namespace

// --- The engine ---------------------------------------------------------------------------

TEST(RenderEngine, VectorsAndThreadsGiveTheScalarLoopsCountsAtEverySize) {
  struct Case {
    const char* what;
    RenderView view;
  } cases[] = {
      {"square, the start-up view", viewOf(0, 0, 1, 256, 200, 200)},
      {"wide", viewOf(-0.75, 0.1, 2.5, 100, 480, 90)},
      {"tall, odd sides", viewOf(-0.5, 0, 1.5, 64, 37, 151)},
      {"one pixel", viewOf(-0.1, 0, 1, 300, 1, 1)},
      {"one row", viewOf(0, 0, 1, 40, 301, 1)},
      {"one column", viewOf(0, 0, 1, 40, 1, 301)},
      // Narrow and tall: many bands, more than the ring holds, so slots are reused.
      {"narrow, many bands", viewOf(-0.7, 0, 0.1, 30, 64, 30000)},
      {"deep zoom, high limit", viewOf(-0.743643887037151, 0.131825904205330, 2e9, 5000, 64, 48)},
      {"Julia, odd sides", juliaOf(viewOf(0, 0, 1.2, 300, 123, 77), -0.8, 0.156)},
      {"limit 1", viewOf(0, 0, 1, 1, 50, 40)},
      // Inside, where the exact short-cut ends most pixels: fixed points, the period-2 bulb,
      // and the cycles of the smaller bulbs and of a Julia set's inside.
      {"all inside, high limit", viewOf(-0.1, 0, 100, 5000, 61, 47)},
      {"the whole set, high limit", viewOf(-0.5, 0, 1, 5000, 90, 90)},
      {"the period-2 bulb", viewOf(-1, 0, 8, 3000, 40, 40)},
      {"Julia inside, high limit", juliaOf(viewOf(0, 0, 1, 4000, 50, 50), -0.12, 0.75)},
      // Beside the cusp, orbits crawl for thousands of updates before they leave: a
      // short-cut that took "nearly the same z" for a cycle would end them at the limit.
      {"the cusp, slow escapes", viewOf(0.2501, 0, 20000, 30000, 24, 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> expected = scalarPicture(c.view);
    // The counts themselves, not only their colours, which would hide a count 15 off.
    const RenderPoints points = mapView(c.view);
    std::vector<uint32_t> counts(expected.size());
    simdCounts(c.view, points, 0, c.view.height, counts.data());
    ASSERT_TRUE(counts == expected) << simdTargetName();
    // Deep at a high limit, the picture is the more exact deep path's (tests/test_deep.cpp).
    if (drawsDeep(c.view)) continue;
    const Bytes colours = coloursOf(expected, c.view.limit);
    for (int threads : {1, 7}) {
      EXPECT_EQ(firstDifference(renderedInMemory(c.view, threads), colours, c.view.width), "")
          << threads << " threads";
    }
  }
}

TEST(RenderEngine, EveryInstructionSetOfThisMachineGivesTheSameCounts) {
  // Highway picks one at run time; each of the others is chosen here in its turn.
  const RenderView views[] = {viewOf(-0.75, 0.1, 2.5, 300, 97, 61),
                              juliaOf(viewOf(0, 0, 1.2, 200, 61, 97), -0.8, 0.156),
                              viewOf(-0.5, 0, 1, 5000, 71, 53)};
  std::vector<std::string> tried;
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    tried.push_back(simdTargetName());
    for (const RenderView& view : views) {
      std::vector<uint32_t> counts(static_cast<size_t>(view.width) * view.height);
      simdCounts(view, mapView(view), 0, view.height, counts.data());
      EXPECT_TRUE(counts == scalarPicture(view)) << tried.back() << (view.julia ? ", Julia" : "");
    }
  }
  hwy::SetSupportedTargetsForTest(0);
  EXPECT_GE(tried.size(), 2u) << "only " << (tried.empty() ? "none" : tried[0]);
  EXPECT_NE(tried.front(), tried.back());
}

// Everything a kernel finds for a picture, as one record to compare whole.
struct Found {
  std::vector<uint32_t> counts;
  std::vector<float> smooth, distance;
  bool operator==(const Found&) const = default;
};

Found foundBy(void (*rowsOf)(const RenderView&, const KernelWants&, const RenderPoints&, int32_t, int32_t,
                             const KernelRows&),
              const RenderView& view, const KernelWants& wants) {
  const size_t n = static_cast<size_t>(view.width) * view.height * wants.samples * wants.samples;
  Found f;
  f.counts.resize(n);
  KernelRows out;
  out.counts = f.counts.data();
  if (wants.smooth) f.smooth.resize(n), out.smooth = f.smooth.data();
  if (wants.distance) f.distance.resize(n), out.distance = f.distance.data();
  const RenderPoints points = mapSamples(view, wants.samples);
  // In two calls, so that a second call's first row is not the picture's.
  const int32_t half = view.height / 2;
  rowsOf(view, wants, points, 0, half, out);
  KernelRows rest = out;
  const size_t done = static_cast<size_t>(half) * view.width * wants.samples * wants.samples;
  rest.counts += done;
  if (rest.smooth != nullptr) rest.smooth += done;
  if (rest.distance != nullptr) rest.distance += done;
  rowsOf(view, wants, points, half, view.height - half, rest);
  return f;
}

TEST(RenderEngine, SmoothCountsDistancesAndSamplesEqualTheScalarLoopsOnEveryInstructionSet) {
  struct Case {
    const char* what;
    RenderView view;
    KernelWants wants;
    bool finite = true;  // z stays finite past the escape, so the values are near the counts
  } cases[] = {
      {"smooth", viewOf(-0.75, 0.1, 2.5, 300, 67, 41), {true, false, 1}},
      {"distance", viewOf(-0.75, 0.1, 2.5, 300, 67, 41), {false, true, 1}},
      {"both, 3x3 samples", viewOf(-0.5, 0, 1, 500, 31, 23), {true, true, 3}},
      {"counts, 2x2 samples", viewOf(-0.5, 0, 1, 500, 31, 23), {false, false, 2}},
      {"Julia, both, 2x2 samples", juliaOf(viewOf(0, 0, 1.2, 200, 29, 37), -0.8, 0.156), {true, true, 2}},
      {"inside, high limit, both", viewOf(-0.1, 0, 100, 5000, 19, 17), {true, true, 1}},
      {"Julia far out, z overflowing, both", juliaOf(viewOf(0, 0, 1.2, 200, 13, 11), 1e200, 0), {true, true, 1}, false},
  };
  std::vector<std::string> tried;
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    tried.push_back(simdTargetName());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + tried.back());
      const Found expected = foundBy(scalarRows, c.view, c.wants);
      EXPECT_TRUE(foundBy(simdRows, c.view, c.wants) == expected);
      // The values mean what they say: the smooth count near the count (within the steps
      // past radius 2 that are not yet pure squaring), the distance never negative.
      for (size_t i = 0; i < expected.counts.size(); ++i) {
        if (!c.finite || expected.counts[i] >= static_cast<uint32_t>(c.view.limit)) continue;
        if (c.wants.smooth) {
          EXPECT_NEAR(expected.smooth[i], static_cast<float>(expected.counts[i]), 2.5f) << i;
        }
        if (c.wants.distance) {
          EXPECT_GE(expected.distance[i], 0.0f) << i;
        }
      }
    }
  }
  hwy::SetSupportedTargetsForTest(0);
  EXPECT_GE(tried.size(), 2u);
}

TEST(RenderEngine, SamplesSitInsideTheirPixel) {
  const RenderView view = viewOf(0.5, -0.25, 3, 15, 7, 5);
  const RenderPoints pixels = mapView(view), samples = mapSamples(view, 3);
  const double step = pixelStep(view);
  ASSERT_EQ(samples.rowX.size(), 15u);
  ASSERT_EQ(samples.columnY.size(), 21u);
  for (size_t r = 0; r < 5; ++r) {
    EXPECT_EQ(samples.rowX[3 * r + 1], pixels.rowX[r]);  // odd N: the middle one is the pixel's
    EXPECT_NEAR(samples.rowX[3 * r] - pixels.rowX[r], -step / 3, 1e-15);
    EXPECT_NEAR(samples.rowX[3 * r + 2] - pixels.rowX[r], step / 3, 1e-15);
  }
  EXPECT_EQ(mapSamples(view, 1).rowX, pixels.rowX);
}

TEST(RenderEngine, TheMappingIsPinned) {
  // 180 pixels: the plot's own step and top-left point; 360x90: the shorter side decides.
  const RenderPoints plot = mapView(viewOf(0, 0, 1, 15, 180, 180));
  EXPECT_EQ(plot.rowX[0], -90.0 * 0.024);
  EXPECT_EQ(plot.columnY[0], -90.0 * 0.024);
  EXPECT_EQ(plot.rowX[1], -90.0 * 0.024 + 0.024);
  const RenderPoints wide = mapView(viewOf(1, 2, 4, 15, 360, 90));
  const double step = (0.024 / 4) * (180.0 / 90);
  EXPECT_EQ(wide.rowX[0], 1 - 45.0 * step);
  EXPECT_EQ(wide.columnY[0], 2 - 180.0 * step);
  EXPECT_EQ(wide.columnY.size(), 360u);
  EXPECT_EQ(wide.rowX.size(), 90u);
}

// --- The program's own plot -------------------------------------------------------------

TEST(RenderCommand, At180PixelsThePictureIsTheProgramsPlot) {
  // Each file is loaded through the file dialog (the file icon, Load, the name field, the
  // name, OK), then plotted with the start icon.
  const std::string load = clickInPlace(50, 180) + clickInPlace(123, 102) + clickInPlace(120, 67) +
                           "type view\nkey 13\n" + clickInPlace(150, 125);
  const std::string plot = leftClickAt(20, 180) + "poll\n" + dumpAs("screen.bin");
  struct Case {
    const char* what;
    Bytes file;  // VIEW.SET; none for the start-up view
  } cases[] = {
      {"the start-up view", {}},
      // magnification 40 x multiplier 10, limit 200, centre (-0.7453, 0.1127)
      {"a zoomed view", wordsToBytes({11, 0, 40, 200, 10, -1, 2547, 0, 1127, 0, 0, 0, 0})},
      // c = (-0.8, 0.156), limit 120
      {"a Julia view", wordsToBytes({11, 1, 1, 120, 1, 0, 0, 0, 0, -1, 2000, 0, 1560})},
      {"an older 14-byte file", wordsToBytes({3, 60, 10, -1, 2500, 0, 1000})},
      // Out of the panel's ranges, kept in them as a load keeps them: magnification 1,
      // limit 256, multiplier 100; any mode word but 0 is Julia. (The marker must be 11 for
      // the renderer, which takes no other file for a view.)
      {"a file of extreme values",
       wordsToBytes({11, -1, -300, 32767, 32767, -1, 2500, 0, 1000, 0, -2500, 0, 5000})},
      {"a centre far out", wordsToBytes({11, 0, 100, 256, 100, -32768, -5000, 32767, 5000, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScratchDir scratch;
    const std::string dir = scratch.path();
    if (!c.file.empty()) writeBytes(dir + "/VIEW.SET", c.file);
    const RunResult program = runReplay((c.file.empty() ? "" : load) + plot, {}, dir);
    ASSERT_EQ(program.exitCode, 0) << program.err;
    const Bytes plotArea = plotAreaOf(dumpOf(program, "screen.bin"));
    const RunResult r =
        runCommand(renderLine((c.file.empty() ? "" : "VIEW.SET ") + std::string("-q -o r.png")), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const DecodedPicture d = decodeWithPil(dir, "r.png");
    ASSERT_EQ(d.header, "PNG P 180 180");
    EXPECT_EQ(firstDifference(d.pixels, plotArea, 180), "");
  }
}

// --- Files ----------------------------------------------------------------------------------

TEST(RenderCommand, PngAndPcxReadBackWithTheIndicesAndThePalette) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  struct Case {
    const char* name;
    int32_t w, h;
  } cases[] = {
      {"odd.png", 33, 17},
      {"odd.pcx", 33, 17},
      // Several bands, so several deflate streams and IDAT chunks, several PCX encodings.
      {"bands.png", 700, 500},
      {"bands.pcx", 701, 500},
      // Bands of a few rows, each one's first row coded from the band before's last.
      {"wide.png", 4099, 40},
      {"row.png", 257, 1},
      {"column.pcx", 1, 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    const RunResult r = runCommand(
        renderLine("--centre -0.6,0.2 --zoom 1.7 --limit 90 --size " + size + " -q -o " + c.name), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const DecodedPicture d = decodeWithPil(dir, c.name);
    const bool png = std::string(c.name).ends_with(".png");
    EXPECT_EQ(d.header,
              std::string(png ? "PNG" : "PCX") + " P " + std::to_string(c.w) + " " + std::to_string(c.h));
    const Bytes expected = coloursOf(scalarPicture(viewOf(-0.6, 0.2, 1.7, 90, c.w, c.h)), 90);
    EXPECT_EQ(firstDifference(d.pixels, expected, c.w), "");
    // PNG widens the 6-bit components as the window does; PCX keeps the program's 4 x v.
    Bytes palette;
    for (uint8_t v : DefaultPalette) palette.push_back(png ? widenComponent(v) : static_cast<uint8_t>(4 * v));
    EXPECT_TRUE(d.palette == palette);
    // A new picture has the permissions of any new file; a replaced one keeps its own.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(dir + "/" + c.name).permissions(), static_cast<fs::perms>(0666 & ~mask));
    fs::permissions(dir + "/" + c.name, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(runCommand(renderLine("--size 3 -q -o " + std::string(c.name)), dir).exitCode, 0);
    EXPECT_EQ(fs::status(dir + "/" + c.name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(dir + "/" + c.name);
  }
}

#ifndef KELP_CHECKED  // a poster under the sanitizers takes minutes; the memory bound is the same code
// A row of many samples is a thread's working room of some 200 MB: threads past what the
// working budget holds do not start on it, however many are asked for.
// The renderer run on the options (words split at blanks) writing the picture, and the
// largest resident size its process reached, in kB (from wait4: its own, whatever other
// children this process had); -1 if it failed.
long peakKbOfRender(const std::string& options, const std::string& picture) {
  std::vector<std::string> args = {KELP_RENDER_EXE};
  for (size_t at = 0; at < options.size();) {
    const size_t end = std::min(options.find(' ', at), options.size());
    if (end > at) args.push_back(options.substr(at, end - at));
    at = end + 1;
  }
  args.insert(args.end(), {"-q", "-o", picture});
  std::vector<char*> argv;
  for (std::string& w : args) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, KELP_RENDER_EXE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A row of many samples is a thread's working room of some 200 MB: threads past what the
// working budget holds do not start on it, however many are asked for.
TEST(RenderCommand, ManySamplesOnManyThreadsStayWithinTheWorkingBudget) {
  const ScratchDir scratch;
  const long peak =
      peakKbOfRender("--size 65535x2 --samples 16 --colouring distance --limit 1 --threads 60", scratch / "wide.png");
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak, 800 * 1024) << "kB at the peak";
}

TEST(RenderCommand, AHugePictureStaysWellUnder256MB) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  struct Case {
    const char* options;
    const char* decodes;  // the size and two pixels, as PIL reads them
  } cases[] = {
      {"", "(16384, 16384) 3 0\n"},
      // Six bytes a pixel, streamed in the same bands.
      {"--colouring smooth --depth 16 ", "(16384, 16384) RGB\n"},
  };
  // Every render before any decoding, whose own memory would count among the children's.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].options);
    // A low limit keeps the time to the writing of 268 million pixels.
    const long peak = peakKbOfRender(std::string("--size 16384 --limit 4 ") + cases[i].options,
                                     dir + "/huge" + std::to_string(i) + ".png");
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 256 * 1024) << "kB at the peak";
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].options);
    // The file is whole: its last rows decode.
    const RunResult tail = runCommand(
        std::string("/usr/bin/python3 -c \"from PIL import Image; Image.MAX_IMAGE_PIXELS = None; im = "
                    "Image.open('huge") +
            std::to_string(i) + ".png'); im.load(); " +
            (cases[i].options[0] == 0 ? "print(im.size, im.getpixel((0, 16383)), im.getpixel((8192, 8192)))"
                                      : "print(im.size, im.mode)") +
            "\"",
        dir);
    EXPECT_EQ(tail.out, cases[i].decodes) << tail.err;
  }
}
#endif

#ifndef KELP_CHECKED  // the sanitizers reserve more address space than these limits allow
// Under a limit on the address space: threads that cannot all be started still draw the
// whole picture; memory that cannot be had for the picture is a file error that leaves the
// old file and nothing else. Which of the two happens depends on the limit: either is right.
TEST(RenderCommand, WhatTheSystemCannotGiveIsAnErrorOrFewerThreadsNeverAnAbort) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  ASSERT_EQ(runCommand(renderLine("--size 1500 --threads 2 -q -o plain.png"), dir).exitCode, 0);
  int drawn = 0, refused = 0;
  for (const char* limit : {"40000", "60000", "100000", "200000", "400000"}) {
    for (const char* threads : {"1", "1024"}) {
      SCOPED_TRACE(std::string("ulimit -v ") + limit + ", " + threads + " threads");
      writeBytes(dir + "/OLD.png", {'o', 'l', 'd'});
      const RunResult r =
          runCommand(std::string("ulimit -v ") + limit + " && " +
                         renderLine(std::string("--size 1500 -q -o OLD.png --threads ") + threads),
                     dir);
      if (r.exitCode == 0) {
        ++drawn;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readBytes(dir + "/OLD.png"), readBytes(dir + "/plain.png"));
      } else {
        ++refused;
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "kelp-orbit-render: cannot write OLD.png: not enough memory for a picture of that size on "
                  "that many threads\n");
        EXPECT_EQ(readBytes(dir + "/OLD.png"), (Bytes{'o', 'l', 'd'}));
      }
      EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"OLD.png", "plain.png"}));
    }
  }
  // The generous limits draw the picture whatever was asked.
  EXPECT_GE(drawn, 4) << refused << " refused";
  // A limit on the file's size is a file error too, never the end of the run by SIGXFSZ.
  writeBytes(dir + "/OLD.png", {'o', 'l', 'd'});
  const RunResult big = runCommand("ulimit -f 100 && " + renderLine("--size 8000 -q -o OLD.png"), dir);
  EXPECT_EQ(big.exitCode, 1);
  EXPECT_EQ(big.err, "kelp-orbit-render: cannot write OLD.png: File too large\n");
  EXPECT_EQ(readBytes(dir + "/OLD.png"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"OLD.png", "plain.png"}));
}

// A deep reference orbit that cannot be had is blamed on the limit it grows with, never on
// the picture's size or threads; the same limit on the address space draws a shallow view.
TEST(RenderCommand, AReferenceOrbitPastTheMemoryIsBlamedOnTheLimit) {
  const ScratchDir scratch;
  const struct Case {
    const char* view;
    const char* says;  // "" when it is drawn
  } cases[] = {
      {"--centre -1,0 --zoom 1e20", "kelp-orbit-render: cannot write o.png: not enough memory for the reference orbit "
                                    "of up to 100000000 iterations (the limit); a lower --limit needs less\n"},
      {"--centre 0,0 --julia 0,0 --zoom 1e20", "kelp-orbit-render: cannot write o.png: not enough memory for the "
                                               "reference orbit of up to 100000000 iterations (the limit); a lower "
                                               "--limit needs less\n"},
      {"--centre -1,0 --zoom 10", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    // The orbit of a point that never escapes, 16 bytes or more an iteration, past 60 MB.
    const RunResult r = runCommand(
        "ulimit -v 60000 && " + renderLine(std::string(c.view) + " --limit 100000000 --size 16x16 --threads 1 -q -o o.png"),
        scratch.path());
    EXPECT_EQ(r.exitCode, *c.says ? 1 : 0) << r.err;
    EXPECT_EQ(r.err, c.says);
    EXPECT_EQ(exists(scratch / "o.png"), !*c.says);
    std::remove((scratch / "o.png").c_str());
  }
}
#endif

// Whatever ends the run, a closed terminal, a kill -9, leaves the old picture as it was and
// nothing beside it.
TEST(RenderCommand, AnInterruptedRenderLeavesTheOldPictureAndNoTemporary) {
  // SIGQUIT would leave a core file in the folder.
  rlimit noCore{0, 0}, core{};
  getrlimit(RLIMIT_CORE, &core);
  setrlimit(RLIMIT_CORE, &noCore);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    const ScratchDir scratch;
    const std::string dir = scratch.path();
    writeBytes(dir + "/OUT.png", {'o', 'l', 'd'});
    // All inside at a limit that would take hours.
    const std::string out = dir + "/OUT.png";
    const char* argv[] = {KELP_RENDER_EXE, "--centre", "-0.1,0",    "--zoom", "100", "--limit", "65535",
                          "--size",        "16384",    "--threads", "2",      "-q",  "-o",      out.c_str(),
                          nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KELP_RENDER_EXE, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Interrupted once its picture is being written, mid-picture.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!writingIn(pid, dir) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(writingIn(pid, dir));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, signal);
    // A renderer that ignored the signal would run for hours: it is killed after a while.
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = waitpid(pid, &status, WNOHANG)) == 0 && waited < 10000; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    ASSERT_EQ(ended, pid) << "still running after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"OUT.png"});
    EXPECT_EQ(readBytes(out), (Bytes{'o', 'l', 'd'}));
  }
  setrlimit(RLIMIT_CORE, &core);
}

TEST(RenderCommand, BadInputGetsOneClearLineAndLeavesNothing) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  writeBytes(dir + "/SHORT.SET", Bytes(20, 0));
  writeBytes(dir + "/EMPTY.SET", {});
  writeBytes(dir + "/OLD.png", {'o', 'l', 'd'});
  fs::create_directory(dir + "/folder.png");
  ASSERT_EQ(mkfifo((dir + "/PIPE.SET").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir + "/zero.png");
  // A picture, and a text of 26 bytes: neither is a view.
  Bytes picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  picture.resize(200, 0);
  writeBytes(dir + "/poster.png", picture);
  const std::string text = "centre = 0.3,0.1 limit = 300\n";
  writeBytes(dir + "/TEXT.SET", Bytes(text.begin(), text.end()));
  // Control bytes where a file's text is quoted back, and forged pictures' colours.
  const std::string escapes = "0 #\x1b[2J00\n";
  writeBytes(dir + "/ESC.txt", Bytes(escapes.begin(), escapes.end()));
  const std::string view = "zoom = \"2\"\nsize = [\"4\", \"3\"]\n";
  writeBytes(dir + "/PASSWD.png", pngWithTexts({{ViewTextKey, view},
                                                {ColouringTextKey, "--colouring smooth --palette /etc/passwd"}}));
  writeBytes(dir + "/TITLE.png",
             pngWithTexts({{ViewTextKey, view},
                           {ColouringTextKey, "--colouring smooth --palette \x1b]0;PWNED\x07\x1b[2J"}}));
  writeBytes(dir + "/STOPS.png", pngWithTexts({{ViewTextKey, view},
                                               {ColouringTextKey, "--colouring smooth --palette g"},
                                               {PaletteTextKey, "0 #\x1b]0;PWNED\x07\n"}}));
  writeBytes(dir + "/WORDS.png",
             pngWithTexts({{ViewTextKey, view}, {ColouringTextKey, "--colouring smooth --samples \x1b[2J"}}));
  // 200 bytes whose reference, at 2^21 bits, would take seconds a step of its orbit.
  const std::string costly = "centre = [\"-1.5\", \"0\"]\nzoom = \"1e300\"\nlimit = 2000\n"
                             "reference = { point = [\"-1.5\", \"0\"], bits = \"2097152\" }\n";
  writeBytes(dir + "/COSTLY.toml", Bytes(costly.begin(), costly.end()));
  const std::vector<std::string> fixtures = namesIn(dir);
  struct Case {
    std::string args;
    int exitCode;
    const char* says;  // a part of the one line on standard error
  } cases[] = {
      {"", 2, "--output is required"},
      {"COSTLY.toml -o a.png", 1, "cannot read COSTLY.toml: reference bits 2097152 are more than twice the 1069 this view needs"},
      {"--size 100", 2, "--output is required"},
      {"-o a.png --size 0", 2, "--size"},
      {"-o a.png --size 65536", 2, "--size"},
      {"-o a.png --size 10x", 2, "--size"},
      {"-o a.png --size x10", 2, "--size"},
      {"-o a.png --size 10x20x30", 2, "--size"},
      {"-o a.png --size -5", 2, "--size"},
      {"-o a.png --limit 0", 2, "--limit"},
      {"-o a.png --limit 100000001", 2, "--limit"},
      {"-o a.png --limit many", 2, "--limit"},
      {"-o a.png --zoom 0", 2, "--zoom"},
      {"-o a.png --zoom -2", 2, "--zoom"},
      {"-o a.png --zoom nan", 2, "--zoom"},
      {"-o a.png --zoom inf", 2, "--zoom"},
      {"-o a.png --zoom 1e-999", 2, "--zoom"},
      {"-o a.png --zoom 1x", 2, "--zoom"},
      {"-o a.png --zoom 1e300001", 2, "--zoom"},
      {"-o a.png --zoom 9.99e300000", 2, "--zoom"},
      {"-o a.png --zoom 1.0000001e300000", 2, "--zoom"},
      {"-o a.png --zoom 10e299999 --limit 0", 2, "--limit"},  // 1e300000 itself is a zoom
      {"-o a.png --formula multibrot:9", 2, "--formula"},
      {"-o a.png --formula multibrot", 2, "--formula"},
      {"-o a.png --formula ship", 2, "--formula"},
      {"-o a.png --formula 'tricorn\x1b'", 2, "--formula"},
      {"-o a.png --formula tricorn --colouring distance", 2, "--colouring distance draws the mandelbrot formula"},
      {"-o a.png --stretch 2", 2, "--stretch"},
      {"-o a.png --stretch 65,0", 2, "--stretch"},
      {"-o a.png --stretch 0.01,0", 2, "--stretch"},
      {"-o a.png --stretch 2,x", 2, "--stretch"},
      {"-o a.png --rotate 360001", 2, "--rotate"},
      {"-o a.png --rotate ninety", 2, "--rotate"},
      {"-o a.png --rotate 1e7", 2, "--rotate"},
      {"-o a.png --rotate 90,5", 2, "--rotate"},
      {"-o a.png --centre 1", 2, "--centre"},
      {"-o a.png --centre 1,2,3", 2, "--centre"},
      {"-o a.png --centre a,b", 2, "--centre"},
      {"-o a.png --julia 0.3", 2, "--julia"},
      {"-o a.png --julia 0.3,0.5 --mandelbrot", 2, "excludes"},
      {"-o a.png --threads 0", 2, "--threads"},
      {"-o a.png --threads 1025", 2, "--threads"},
      {"-o a.png --threads 4096", 2, "'4096' is not a whole number 1 to 1024"},
      {"-o a.png --frobnicate", 2, "frobnicate"},
      {"-o a.png --colouring rainbow", 2, "--colouring"},
      {"-o a.png --palette ember", 2, "--palette needs --colouring smooth or distance"},
      {"-o a.png --interior '#ffffff'", 2, "--interior needs --colouring smooth or distance"},
      {"-o a.png --colouring smooth --palette NOPE.map", 1, "cannot read palette NOPE.map: No such file"},
      {"-o a.png --colouring smooth --palette folder.png", 1, "cannot read palette folder.png: not a regular"},
      {"-o a.png --colouring smooth --palette SHORT.SET", 1, "cannot read palette SHORT.SET: line 1"},
      {"-o a.png --colouring smooth --palette-scale 0", 2, "--palette-scale"},
      {"-o a.png --colouring smooth --palette-scale log:-1", 2, "--palette-scale"},
      {"-o a.png --colouring smooth --palette-offset nan", 2, "--palette-offset"},
      {"-o a.png --colouring smooth --interior '#12345'", 2, "--interior"},
      {"-o a.png --samples 0", 2, "--samples"},
      {"-o a.png --samples 17", 2, "--samples"},
      {"-o a.png --depth 12", 2, "--depth"},
      {"-o a.png --depth 16", 2, "--depth 16 needs an RGB picture"},
      {"-o a.pcx --samples 2", 2, "a PCX picture holds the program's bands only"},
      {"-o a.pcx --colouring smooth", 2, "a PCX picture holds the program's bands only"},
      {"-o a.png A.SET B.SET", 2, "B.SET"},
      {"-o a.bmp", 2, "must end in .png, .pcx or .npy"},
      {"-o a", 2, "must end in .png, .pcx or .npy"},
      {"-o a.pcx --size 65535x2", 2, "at most 65534 pixels wide"},
      {"MISSING.SET -o a.png", 1, "cannot read MISSING.SET: No such file"},
      {"SHORT.SET -o a.png", 1, "14 or at least 26 bytes long, this one is 20"},
      {"EMPTY.SET -o a.png", 1, "this one is 0"},
      {"folder.png -o a.png", 1, "cannot read folder.png: not a regular file"},
      {"PIPE.SET -o a.png", 1, "cannot read PIPE.SET: not a regular file"},
      {"-o nowhere/a.png", 1, "cannot write nowhere/a.png: No such file"},
      {"-o folder.png", 1, "cannot write folder.png: it is a directory"},
      {"--size 2x2 -o OLD.png/a.png", 1, "cannot write OLD.png/a.png"},
      {"-o pipe.png", 1, "cannot write pipe.png: it is a FIFO"},
      {"-o zero.png", 1, "cannot write zero.png: it is a device"},
      {"poster.png -o a.png", 1, "cannot read poster.png: a PNG that carries no view"},
      {"TEXT.SET -o a.png", 1, "cannot read TEXT.SET: not a parameter file"},
      {"'' -o a.png", 2, "the name of the view to draw is empty"},
      {"-o ''", 2, "--output is required"},
      {"-o a.png --limit 0x10", 2, "--limit"},
      {"-o a.png --threads 0x10", 2, "--threads"},
      {"-o a.png --zoom 1e-308", 2, "--zoom"},
      {"-o a.png --zoom 1e-320", 2, "--zoom"},
      // Whatever is quoted back reaches the terminal as text: names, arguments, files' lines.
      {"-o a.png --colouring smooth --palette " + withBytes("x\\033]0;PWNED\\007"), 1,
       "cannot read palette x\\x1b]0;PWNED\\x07: No such file"},
      {"-o a.png --frobnicate" + withBytes("\\033[2J"), 2, "unknown option '--frobnicate\\x1b[2J'"},
      {"-o a.png A.SET " + withBytes("\\033[2Jbogus"), 2, "unexpected argument '\\x1b[2Jbogus'"},
      {"-o a.png --size " + withBytes("\\033[2J"), 2, "'\\x1b[2J' is not W or WxH"},
      {"-o a.png --zoom " + withBytes("\\233" "2J"), 2, "'\\x9b2J' is not a decimal"},
      {"-o " + withBytes("a\\033[2J.bmp"), 2, "a\\x1b[2J.bmp: the picture's name must end in"},
      {withBytes("M\\033[2J.SET") + " -o a.png", 1, "cannot read M\\x1b[2J.SET: No such file"},
      {"-o a.png --colouring smooth --palette ESC.txt", 1,
       "cannot read palette ESC.txt: line 1: the colour '#\\x1b[2J00' is not #RRGGBB"},
      {"TITLE.png -o a.png", 1,
       "cannot read TITLE.png: its colouring names the palette \\x1b]0;PWNED\\x07\\x1b[2J, which it does not carry"},
      {"STOPS.png -o a.png", 1, "cannot read STOPS.png: its palette: line 1: the colour '#\\x1b]0;PWNED\\x07'"},
      {"WORDS.png -o a.png", 1, "cannot read WORDS.png: its colouring: '--samples \\x1b[2J' is not an option"},
      // A forged picture's colours never make the renderer open a file it names.
      {"PASSWD.png -o a.png", 1,
       "cannot read PASSWD.png: its colouring names the palette /etc/passwd, which it does not carry"},
      {"-o a.png --limit auto:0", 2, "--limit"},
      {"-o a.png --limit auto:x", 2, "--limit"},
      {"-o a.png --limit autox", 2, "--limit"},
      {"-o a.png --limit auto:100000001", 2, "--limit"},
      {"-o a.png --palette-scale auto", 2, "--palette-scale needs --colouring smooth or distance"},
      {"-o a.png --colouring smooth --palette-scale log:auto", 2, "--palette-scale"},
      {"-o a.png --colouring smooth --palette-scale AUTO", 2, "--palette-scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult r = runCommand(renderLine(c.args), dir);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("kelp-orbit-render: "), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }),
              1)
        << "a control byte besides the line's end: " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(namesIn(dir), fixtures);
    EXPECT_EQ(readBytes(dir + "/OLD.png"), (Bytes{'o', 'l', 'd'}));
  }
  // A picture the user may not write, for a user whom permissions bind.
  const std::string render = asOrdinaryUser(KELP_RENDER_EXE, dir);
  if (render.empty()) GTEST_SKIP() << "no ordinary user can reach " << dir;
  fs::permissions(dir + "/OLD.png", fs::perms(0444));
  const RunResult r = runCommand(render + " -q -o OLD.png", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "kelp-orbit-render: cannot write OLD.png: Permission denied\n");
  EXPECT_EQ(readBytes(dir + "/OLD.png"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(namesIn(dir), fixtures);
}

// Every number is read in decimal, whatever zeros lead it.
TEST(RenderCommand, EveryNumberIsDecimal) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const RunResult r = runCommand(renderLine("--limit 010 --size 010x09 --threads 010 --zoom 010 -o d.png"), dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("d.png: 10x9, Mandelbrot, limit 10, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("on 10 threads"), std::string::npos) << r.out;
  const RunResult nine = runCommand(renderLine("--limit 09 -q -o n.png"), dir);
  EXPECT_EQ(nine.exitCode, 0) << nine.err;
}

// What the output name stands for: a name of any length the file system takes, a link
// written through to the file it names, beside that file.
TEST(RenderCommand, APictureGoesWhereItsNameLeads) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  fs::create_directory(dir + "/real");
  writeBytes(dir + "/real/target.png", {'o', 'l', 'd'});
  fs::permissions(dir + "/real/target.png", fs::perms(0640));
  fs::create_symlink("real/target.png", dir + "/link.png");
  fs::create_symlink("real/new.pcx", dir + "/dangling.pcx");
  const std::string longest = std::string(251, 'l') + ".png";
  for (const std::string& name : {std::string("link.png"), std::string("dangling.pcx"), longest,
                                  std::string(247, 'm') + ".png"}) {
    SCOPED_TRACE(name.substr(0, 20));
    const RunResult r = runCommand(renderLine("--size 3x2 -q -o " + name), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/link.png"));
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.pcx"));
  EXPECT_EQ(readBytes(dir + "/real/target.png").size(), readBytes(dir + "/" + longest).size());
  EXPECT_EQ(fs::status(dir + "/real/target.png").permissions(), fs::perms(0640));
  EXPECT_EQ(namesIn(dir + "/real"), (std::vector<std::string>{"new.pcx", "target.png"}));
  EXPECT_EQ(namesIn(dir).size(), 5u);
}

TEST(RenderCommand, HelpVersionAndSummary) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const RunResult help = runCommand(renderLine("--help"), dir);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--centre", "--zoom", "--limit", "--julia", "--mandelbrot", "--size",
                             "--threads", "--quiet", "--version", "--output"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const RunResult version = runCommand(renderLine("--version"), dir);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kelp-orbit-render 1.2", 0), 0u) << version.out;
  // Not a terminal: no progress bar, only the summary.
  const RunResult r = runCommand(renderLine("--size 90x60 --threads 3 -o s.pcx"), dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("s.pcx: 90x60, Mandelbrot, limit 15, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("on 3 threads"), std::string::npos) << r.out;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"s.pcx"});
}

TEST(RenderCommand, AProgressBarOnlyOnATerminalAndNotWhenQuiet) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  // script(1) gives the command a terminal for standard error; standard output goes to a file.
  auto onTerminal = [&](const std::string& args) {
    const std::string inner = renderLine(args) + " >summary.txt";
    return runCommand("script -qec " + shellQuoted(inner) + " /dev/null", dir);
  };
  const RunResult shown = onTerminal("--size 300x200 -o p.png");
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("] 100%  200/200 rows"), std::string::npos) << shown.out;
  // The bar's line is cleared before the summary, which stays on standard output.
  EXPECT_NE(shown.out.find("\r\033[K"), std::string::npos) << shown.out;
  EXPECT_EQ(readText(dir + "/summary.txt").rfind("p.png: 300x200, Mandelbrot, limit 15, ", 0), 0u);
  const RunResult quiet = onTerminal("--size 300x200 --quiet -o q.png");
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(readText(dir + "/summary.txt"), "");
}

// --- Colours ------------------------------------------------------------------------------

// Each colouring as a small picture kept in tests/golden (the file a person looked at is
// the file compared, by its decoded pixels), the same on one thread and on many.
TEST(RenderColours, EveryColouringIsItsGoldenPictureAtAnyThreadCount) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string dusk = "# sea at dusk\n0 #03045e\n0.4 #90e0ef\n\n0.7 #ffd166\n";
  writeBytes(dir + "/dusk.txt", Bytes(dusk.begin(), dusk.end()));
  std::string map;
  for (int i = 0; i < 256; ++i)
    map += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string((i * 7) % 256) + " entry\n";
  writeBytes(dir + "/ramp.map", Bytes(map.begin(), map.end()));
  const std::string view = "--centre -0.7453,0.1127 --zoom 400 --limit 600 --size 96x64 -q ";
  struct Case {
    const char* golden;
    const char* options;
    const char* mode;  // as PIL names it
  } cases[] = {
      {"render_bands_samples", "--samples 3", "RGB"},
      {"render_smooth", "--colouring smooth --palette-scale 15", "RGB"},
      {"render_smooth_samples", "--colouring smooth --palette kelp --palette-scale 24 --samples 3", "RGB"},
      {"render_smooth_log_file", "--colouring smooth --palette dusk.txt --palette-scale log:40 --interior '#402000'",
       "RGB"},
      {"render_smooth_map_16", "--colouring smooth --palette ramp.map --palette-scale 24 --palette-offset 0.25 --depth 16", "RGB"},
      {"render_distance", "--colouring distance --palette ocean --palette-scale 24 --samples 2", "RGB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const std::string golden = std::string(KELP_TESTS_DIR) + "/golden/" + c.golden + ".png";
    std::vector<Bytes> pictures;
    for (const char* threads : {"1", "7"}) {
      const std::string name = std::string(c.golden) + "-" + threads + ".png";
      const RunResult r = runCommand(renderLine(view + c.options + " --threads " + threads + " -o " + name), dir);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const PngPicture png = readPng(dir + "/" + name);
      ASSERT_TRUE(png.ok);
      EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
      EXPECT_EQ(png.bitDepth, std::string(c.options).find("--depth 16") != std::string::npos ? 16 : 8);
      pictures.push_back(png.pixels);
      EXPECT_EQ(decodeWithPil(dir, name).header, std::string("PNG ") + c.mode + " 96 64");
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "1 and 7 threads differ";
    if (updatingGoldenFiles()) {
      fs::copy_file(dir + "/" + c.golden + "-1.png", golden, fs::copy_options::overwrite_existing);
      continue;
    }
    const PngPicture expected = readPng(golden);
    ASSERT_TRUE(expected.ok) << golden << " is missing (KELP_UPDATE_GOLDEN=1 makes it)";
    EXPECT_TRUE(expected.pixels == pictures[0]) << "differs from " << golden << "; the new one is in " << dir;
  }
}

// The gradient is read across vector lanes: every instruction set gives the same colours
// (the golden pictures pin them), at the edges of a pass too, and for values that are no
// number or out of range, which must not read outside the gradient.
TEST(RenderColours, EveryInstructionSetColoursAlike) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> smooth = {0.0f, 0.5f, 6.9999995f, 7.0f, 7.0000005f, -3.25f, -0.0f, 1e20f, -1e20f,
                                     nan, inf, -inf, 1234.5678f, 599.99994f, 600.0f, 2.0f, 3.0f};
  const std::vector<float> distance = {0.0f, 0.3f, 1.0f, 5.0f, 0.999f, 1e-30f, 2.0f, 0.5f, 0.0f,
                                       0.25f, 0.75f, 1.5f, 0.1f, 0.9f, 0.0f, 0.0f, 0.6f};
  std::vector<uint32_t> counts(smooth.size(), 3);
  counts[14] = 600, counts[15] = 600;  // at the limit: the interior, whatever the value
  for (const ColouringKind kind : {ColouringKind::Smooth, ColouringKind::Distance}) {
    ColourOptions o;
    o.kind = kind;
    builtInGradient("ember", o.gradient);
    o.offset = 0.37, o.scale = 7.0, o.interior = {40, 32, 0};
    const std::unique_ptr<Colouring> colouring = makeTrueColouring(o, 600);
    KernelRows in;
    in.counts = counts.data();
    in.smooth = const_cast<float*>(smooth.data());
    in.distance = const_cast<float*>(distance.data());
    std::vector<std::string> tried;
    std::vector<uint8_t> first;
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
      hwy::SetSupportedTargetsForTest(target);
      tried.push_back(simdTargetName());
      std::vector<uint8_t> rgb(3 * smooth.size());
      colouring->colour(in, smooth.size(), rgb.data());
      if (first.empty()) first = rgb;
      EXPECT_TRUE(rgb == first) << tried.back() << " differs from " << tried.front();
    }
    hwy::SetSupportedTargetsForTest(0);
    EXPECT_GE(tried.size(), 2u);
  }
}

// The picture carries what made it: drawn again from the file alone, it is the same picture,
// even when the gradient file it was made with has gone; an option given anew wins.
TEST(RenderColours, ThePictureSaysHowToMakeItAgain) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string gradient = "0 #102030\n0.5 #f0e0d0\n";
  writeBytes(dir + "/g.txt", Bytes(gradient.begin(), gradient.end()));
  const RunResult r = runCommand(
      renderLine("--size 40x30 --colouring distance --palette g.txt --palette-scale log:30 --palette-offset 0.5 "
                 "--interior '#102030' --samples 2 --depth 16 -q -o a.png"),
      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  fs::remove(dir + "/g.txt");
  const RunResult text = runCommand(
      "/usr/bin/python3 -c \"from PIL import Image; i = Image.open('a.png'); "
      "print(i.info['Kelp Orbit colouring']); print(i.info['Software'])\"",
      dir);
  EXPECT_EQ(text.out,
            "--colouring distance --palette g.txt --palette-offset 0.5 --palette-scale log:30 --interior #102030 "
            "--samples 2 --depth 16\nkelp-orbit-render " KELP_VERSION "\n")
      << text.err;
  ASSERT_EQ(runCommand(renderLine("a.png -q -o b.png"), dir).exitCode, 0);
  const PngPicture a = readPng(dir + "/a.png"), b = readPng(dir + "/b.png");
  EXPECT_EQ(b.bitDepth, 16);
  EXPECT_TRUE(a.pixels == b.pixels);
  // Any colour option given starts the colours afresh: here the program's bands.
  ASSERT_EQ(runCommand(renderLine("a.png --colouring bands -q -o c.png"), dir).exitCode, 0);
  EXPECT_EQ(readPng(dir + "/c.png").colourType, PNG_COLOR_TYPE_PALETTE);
  // A picture whose colours say what no option says is refused, and nothing is written.
  Bytes bytes = readBytes(dir + "/a.png");
  const std::string samples = "--samples 2";
  const auto at = std::search(bytes.begin(), bytes.end(), samples.begin(), samples.end());
  ASSERT_NE(at, bytes.end());
  *(at + static_cast<long>(samples.size()) - 1) = 'x';
  writeBytes(dir + "/bad.png", bytes);
  const RunResult bad = runCommand(renderLine("bad.png -q -o d.png"), dir);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "kelp-orbit-render: cannot read bad.png: its colouring: '--samples x' is not an option "
                     "this program takes\n");
  EXPECT_FALSE(fs::exists(dir + "/d.png"));
}

// Options at the ends of their ranges colour every pixel with some colour: a count over a
// scale near 0, or a distance at a zoom of 1e-300, is no number, and what becomes of it is
// the same on every machine (under the sanitizers: no float converted out of range).
TEST(RenderColours, ValuesAtTheEndsOfTheirRangesColourDefinedly) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  for (const char* options : {"--colouring distance --zoom 1e-300", "--colouring distance --centre 1e299,1e299",
                              "--colouring smooth --palette-scale 1e-308",
                              "--colouring smooth --palette-scale log:1e-308",
                              "--colouring distance --palette-scale log:1e-308 --samples 2 --depth 16",
                              "--colouring smooth --zoom 1e-300 --palette-offset 1e300"}) {
    SCOPED_TRACE(options);
    const RunResult r = runCommand(renderLine(std::string(options) + " --size 9x7 --limit 40 -q -o a.png"), dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    fs::remove(dir + "/a.png");
  }
}

// A picture whose texts pass 1 MB (a centre of a million digits) is drawn again from itself
// alone: never from a file that has the palette's name here.
TEST(RenderColours, APictureOfLongTextsIsDrawnAgainFromItself) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string stops = "0 #102030\n0.5 #f0e0d0\n";
  // A view file a few bytes short of the most it may hold: the picture's text of it, with
  // every key written out, is longer.
  const std::string rest = "\", \"0.1\"]\nsize = [\"5\", \"4\"]\n", head = "centre = [\"-0.5";
  const std::string digits = head + std::string((size_t{1} << 20) - 10 - head.size() - rest.size(), '1') + rest;
  writeBytes(dir + "/long.toml", Bytes(digits.begin(), digits.end()));
  struct Case {
    const char* args;
  } cases[] = {
      {"long.toml --limit 60"},
      {"long.toml --colouring smooth --palette g.txt --limit 60"},  // its palette past the first 1 MB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    writeBytes(dir + "/g.txt", Bytes(stops.begin(), stops.end()));
    ASSERT_EQ(runCommand(renderLine(std::string(c.args) + " -q -o a.png"), dir).exitCode, 0);
    ASSERT_GT(fs::file_size(dir + "/a.png"), size_t{1} << 20);
    // Another gradient under the palette's name: the picture's own is the one drawn with.
    writeBytes(dir + "/g.txt", {'0', ' ', '#', 'f', 'f', '0', '0', '0', '0', '\n'});
    const RunResult r = runCommand(renderLine("a.png -q -o b.png"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readPng(dir + "/a.png").pixels == readPng(dir + "/b.png").pixels);
    fs::remove(dir + "/a.png"), fs::remove(dir + "/b.png");
  }
}

// Without a scale, smooth and distance pictures spread the gradient over their own counts,
// and --limit auto raises the limit until the boundary settles: both from the picture's own
// values, the same at any thread count, and written into the picture so that it redraws
// alike from the file alone.
TEST(RenderColours, AutomaticScaleAndLimitAreThePicturesOwnAtAnyThreadCount) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const struct Case {
    const char* options;
    const char* limit;  // the summary's
  } cases[] = {
      {"--centre 0,1 --zoom 1e50 --limit 5000 --colouring smooth", "limit 5000, "},
      {"--centre -0.7453,0.1127 --zoom 400 --limit auto --colouring distance --palette ocean --samples 2",
       "limit 15360 (auto), "},
      {"--centre 0,1 --zoom 1e20 --limit auto --colouring smooth --palette-offset 0.5", "limit 120 (auto), "},
      {"--centre -0.7453,0.1127 --zoom 400 --limit auto:1000 --colouring smooth", "limit 1000 (auto, its ceiling)"},
      {"--limit auto", "limit 60 (auto), "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::vector<PngPicture> pictures;
    std::vector<std::string> texts;
    for (const char* threads : {"1", "7"}) {
      const std::string name = std::string("t") + threads + ".png";
      const RunResult r =
          runCommand(renderLine(std::string(c.options) + " --size 96x64 --threads " + threads + " -o " + name), dir);
      ASSERT_EQ(r.exitCode, 0) << r.err;
      EXPECT_NE(r.out.find(c.limit), std::string::npos) << r.out;
      pictures.push_back(readPng(dir + "/" + name));
      ASSERT_TRUE(pictures.back().ok);
      std::string colouring, view;
      const Bytes bytes = readBytes(dir + "/" + name);
      ASSERT_TRUE(textOfPng(bytes.data(), bytes.size(), ColouringTextKey, colouring));
      ASSERT_TRUE(textOfPng(bytes.data(), bytes.size(), ViewTextKey, view));
      texts.push_back(colouring + "\n" + view);
      const bool banded = std::string(c.options).find("--colouring") == std::string::npos;
      if (!banded) {
        // The scale used, never the word: the file redraws the same picture.
        EXPECT_NE(colouring.find("--palette-scale log:"), std::string::npos) << colouring;
        EXPECT_NE(r.out.find("palette scale log:"), std::string::npos) << r.out;
      }
      EXPECT_EQ(colouring.find("auto"), std::string::npos) << colouring;
      const std::string limitWord = c.limit + 6;  // past "limit "
      EXPECT_NE(view.find("limit = \"" + limitWord.substr(0, limitWord.find_first_of(" ,")) + "\""),
                std::string::npos)
          << view;
    }
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels) << "1 and 7 threads differ";
    EXPECT_EQ(texts[0], texts[1]);
    ASSERT_EQ(runCommand(renderLine("t1.png -q -o again.png"), dir).exitCode, 0);
    EXPECT_TRUE(readPng(dir + "/again.png").pixels == pictures[0].pixels) << "the redraw differs";
  }
  // The scale spreads the gradient where a fixed one shows a few bands of one colour each:
  // c = i at 1e50 has smooth counts near 2000 within a few tens.
  auto colours = [&](const std::string& options) {
    EXPECT_EQ(runCommand(renderLine("--centre 0,1 --zoom 1e50 --limit 5000 --size 96x64 -q --colouring smooth " +
                                    options + " -o c.png"),
                         dir)
                  .exitCode,
              0);
    const PngPicture png = readPng(dir + "/c.png");
    std::set<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i + 3 <= png.pixels.size(); i += 3)
      distinct.insert(std::vector<uint8_t>(png.pixels.begin() + static_cast<long>(i),
                                           png.pixels.begin() + static_cast<long>(i) + 3));
    return distinct.size();
  };
  EXPECT_GT(colours(""), 3 * colours("--palette-scale 1000"));
}

TEST(RenderColours, AFittedScaleSpansTheMiddleCountsInItsPasses) {
  auto positionOf = [](const ColourOptions& o, double v) {
    return exactLog2(1.0 + v) / exactLog2(1.0 + o.scale) + o.offset;
  };
  // Smooth counts 1000 to 1100 in steps of 1, a few pixels at the limit of 5000 besides.
  std::vector<uint32_t> counts;
  std::vector<float> smooth;
  for (int i = 0; i <= 100; ++i) counts.push_back(1000 + i), smooth.push_back(1000.0f + i);
  for (int i = 0; i < 30; ++i) counts.push_back(5000), smooth.push_back(5000.0f);
  ColourOptions o;
  o.kind = ColouringKind::Smooth;
  ASSERT_TRUE(fitPaletteScale(counts.data(), smooth.data(), counts.size(), 5000, o));
  EXPECT_TRUE(o.logarithmic);
  // The 2nd percentile at the gradient's start, the 98th that many passes on.
  const double low = positionOf(o, 1002.0);
  EXPECT_NEAR(low - std::round(low), 0.0, 1e-9);
  EXPECT_NEAR(positionOf(o, 1098.0) - low, AutoScalePasses, 1e-9);
  // In any order, the same numbers.
  std::vector<uint32_t> reversedCounts(counts.rbegin(), counts.rend());
  std::vector<float> reversedSmooth(smooth.rbegin(), smooth.rend());
  ColourOptions again;
  again.kind = ColouringKind::Smooth;
  ASSERT_TRUE(fitPaletteScale(reversedCounts.data(), reversedSmooth.data(), counts.size(), 5000, again));
  EXPECT_EQ(again.scale, o.scale);
  EXPECT_EQ(again.offset, o.offset);
  // A given offset stays.
  ColourOptions given;
  given.offset = 0.25, given.offsetGiven = true;
  ASSERT_TRUE(fitPaletteScale(counts.data(), smooth.data(), counts.size(), 5000, given));
  EXPECT_EQ(given.offset, 0.25);
  // Nothing to spread: every sample at the limit, or every one alike, or none.
  const struct Flat {
    std::vector<uint32_t> counts;
    std::vector<float> smooth;
  } flat[] = {{{5000, 5000, 5000}, {5000, 5000, 5000}}, {{7, 7, 7, 5000}, {6.5f, 6.5f, 6.5f, 5000}}, {{}, {}}};
  for (const Flat& f : flat) {
    ColourOptions unchanged;
    unchanged.scale = 24.0;
    EXPECT_FALSE(fitPaletteScale(f.counts.data(), f.smooth.data(), f.counts.size(), 5000, unchanged));
    EXPECT_EQ(unchanged.scale, 24.0);
    EXPECT_FALSE(unchanged.logarithmic);
  }
}

// A picture that shows nothing says so, with its numbers.
TEST(RenderCommand, APictureThatShowsNothingSaysWhy) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const struct Case {
    const char* options;
    const char* says;  // on standard error; "" for nothing
  } cases[] = {
      {"--centre 0,1 --zoom 1e20 --limit 20", "warning: every pixel reached the limit 20: raise --limit"},
      {"--centre -0.2,0 --zoom 6 --limit 300", "warning: 99.4% of the samples reached the limit 300: raise --limit"},
      {"--centre 5,5 --zoom 100", "warning: every pixel escaped at count 2: one flat colour"},
      {"--centre -0.7453,0.1127 --zoom 400 --limit 600", ""},
      {"--centre 0,1 --zoom 1e20 --limit 20 -q", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const RunResult r = runCommand(renderLine(std::string(c.options) + " --size 96x64 -o a.png"), dir);
    EXPECT_EQ(r.exitCode, 0);
    if (*c.says == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.find("kelp-orbit-render: "), 0u) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

// The counts need no colours: any picture that carries its view gives them.
TEST(RenderCommand, CountsComeFromAColouredPictureToo) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string view = "--centre -0.7453,0.1127 --zoom 400 --limit 600 --size 40x30 -q ";
  ASSERT_EQ(runCommand(renderLine(view + "--colouring distance --samples 2 -o a.png"), dir).exitCode, 0);
  ASSERT_EQ(runCommand(renderLine(view + "-o direct.npy"), dir).exitCode, 0);
  const RunResult r = runCommand(renderLine("a.png -q -o a.npy"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readBytes(dir + "/a.npy"), readBytes(dir + "/direct.npy"));
}

TEST(RenderColours, GradientsReadAsTheyAreWritten) {
  Gradient g;
  std::string reason;
  for (const std::string& name : gradientNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(builtInGradient(name, g));
    Gradient back;
    ASSERT_TRUE(readGradientText(gradientText(g), back, reason)) << reason;
    EXPECT_TRUE(back == g);
  }
  // The program's own: count c is the plot's colour c mod 15 + 1, at c / 15.
  ASSERT_TRUE(builtInGradient("program", g));
  ASSERT_EQ(g.stops.size(), 15u);
  EXPECT_EQ(g.stops[14].colour, (Rgb{widenComponent(DefaultPalette[45]), widenComponent(DefaultPalette[46]),
                                     widenComponent(DefaultPalette[47])}));
  struct Bad {
    const char* text;
    const char* says;
  } bad[] = {
      {"", "no stops"},
      {"# only a comment\n", "no stops"},
      {"0.5\n", "line 1: a stop is a position and a colour"},
      {"0 #000000\n1 #ffffff\n", "line 2: the position '1'"},
      {"0.5 #000000\n0.2 #ffffff\n", "line 2: the positions must rise"},
      {"0.5 #000000\n0.5 #ffffff\n", "must rise"},
      {"-0.1 #000000\n", "'-0.1' is not a number from 0 up to 1"},
      {"x #000000\n", "'x'"},
      {"0 #00000\n", "the colour '#00000'"},
      {"0 #00000g\n", "'#00000g'"},
      {"0 red\n", "'red'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(readGradientText(b.text, g, reason));
    EXPECT_NE(reason.find(b.says), std::string::npos) << reason;
  }
  std::string map;
  for (int i = 0; i < 255; ++i) map += "1 2 3\n";
  EXPECT_FALSE(readMapText(map, g, reason));
  EXPECT_NE(reason.find("256 colours, this one 255"), std::string::npos) << reason;
  // The last colour of a .map palette, strictly three whole numbers 0 to 255 and at most a
  // name after them.
  struct MapLine {
    const char* line;
    bool reads;
    Rgb colour;
  } lines[] = {
      {"1 2 256", false, {}},
      {"4294967296 0 0", false, {}},  // once read as 0
      {"1 2 3.9", false, {}},
      {"1 2 3 4", false, {}},
      {"1 2 3 +4", false, {}},
      {"1 2 3 .5", false, {}},
      {"-1 2 3", false, {}},
      {"+1 2 3", false, {}},
      {"1 2", false, {}},
      {"1,2,3", false, {}},
      {"1 2 3x", false, {}},
      {"0255 0 0", false, {}},
      {"0x10 0 0", false, {}},
      {"7 8 9 the last", true, {7, 8, 9}},
      {"7 8 9 junk", true, {7, 8, 9}},
      {"\t007\t8   9 ", true, {7, 8, 9}},
      {"255 255 255", true, {255, 255, 255}},
  };
  for (const MapLine& l : lines) {
    SCOPED_TRACE(l.line);
    Gradient read;
    EXPECT_EQ(readMapText(map + l.line + "\n", read, reason), l.reads) << reason;
    if (!l.reads) {
      EXPECT_EQ(reason, "line 256: a colour is three whole numbers 0 to 255, \"R G B\"");
      continue;
    }
    EXPECT_EQ(read.stops.back().colour, l.colour);
    EXPECT_EQ(read.stops.back().position, 255 / 256.0);
  }
}
