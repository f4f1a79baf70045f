// Parameter files: names, the split of reals into words, both layouts, loaded values kept
// in the panel's ranges, and files that cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/state.h"
#include "codec/paramcodec.h"
#include "files/paramfile.h"
#include "fractal/params.h"
#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "tests/support/inprocess.h"
#include "tests/support/records.h"
#include "tests/support/run.h"
#include "ui/panel.h"

using namespace kelp::fractal;

namespace fs = std::filesystem;

namespace {
// Each test runs in a fresh working directory, from the program's start-up state.
class ParamFile : public InScratchDirectory {
 protected:
  // The base class's SetUp goes first because overriding it would otherwise skip the change into
  // the scratch directory. Params and the interface state are globals that outlive a test, so they
  // are put back here before each one.
  void SetUp() override {
    InScratchDirectory::SetUp();
    resetParams();
    computeView();
    initInterfaceState();
  }
};

// Runs f, which must stop the program with a run-time error; gives its number.
template <class F>
int runTimeErrorOf(F f) {
  // A stop of another kind fails the expectation, but its number is still returned, so the
  // caller's own comparison is made as well.
  const ReplayStop s = stopOf(f);
  EXPECT_EQ(s.kind, ReplayEnd::RunTimeError) << s.message;
  return s.exitCode;
}
}  // namespace

// A base name may come padded with blanks to eight characters or unpadded, as "_" does. A base of
// nothing but blanks leaves the bare extension.
TEST(MakeFileName, TrailingBlanksDropAndTheExtensionFollows) {
  struct Case {
    const char *base, *extension, *name;
  };
  for (const Case c : {Case{"MANDEL1 ", ".SET", "MANDEL1.SET"}, Case{"AB      ", ".SET", "AB.SET"},
                       Case{"AB      ", ".PCX", "AB.PCX"}, Case{"ABCDEFGH", ".SET", "ABCDEFGH.SET"},
                       Case{"        ", ".SET", ".SET"}, Case{"_", ".PCX", "_.PCX"}})
    EXPECT_EQ(makeFileName(c.base, c.extension), c.name) << '"' << c.base << '"';
}

TEST(SplitReal, WholeAndTenThousandthsRoundedHalfAwayFromZero) {
  struct Case {
    double r;
    int whole, fraction;
  };
  // The limits follow from the rounding of the whole: 32767.4 still rounds to 32767 and keeps its
  // fraction, while 32767.5 would round to 32768, which a signed 16-bit word cannot hold.
  const Case cases[] = {
      {0.5, 1, -5000},
      {-0.5, -1, 5000},
      {-0.75, -1, 2500},
      {0.1, 0, 1000},
      {1.23456, 1, 2346},
      {2.99996, 3, 0},
      {0.0, 0, 0},
      {-2.16, -2, -1600},
      {0.00005, 0, 1},
      {-0.00005, 0, -1},
      {32767.4, 32767, 4000},
      {-32768.4, -32768, -4000},
      // Outside what the words hold: the nearest end of the range, with no fraction.
      {32767.5, 32767, 0},
      {-32768.5, -32768, 0},
      {40000.25, 32767, 0},
      {-1e9, -32768, 0},
      {1e300, 32767, 0},
  };
  for (const Case& c : cases) {
    const SplitReal s = splitReal(c.r);
    EXPECT_EQ(s.whole, c.whole) << c.r;
    EXPECT_EQ(s.fraction, c.fraction) << c.r;
  }
}

// Any pair of words is accepted, including fractions beyond the 5000 either way that splitReal
// gives, since a file can hold them. The comparisons are exact, so the result must be the very
// double that the division and the sum give.
TEST(JoinReal, WholePlusTenThousandths) {
  EXPECT_EQ(joinReal(-1, 2500), -0.75);
  EXPECT_EQ(joinReal(0, 1000), 0.1);
  EXPECT_EQ(joinReal(1, -5000), 0.5);
  EXPECT_EQ(joinReal(-32768, -32768), -32768.0 + -32768.0 / 10000.0);
  EXPECT_EQ(joinReal(32767, 32767), 32767.0 + 32767.0 / 10000.0);
}

TEST_F(ParamFile, WorkedExampleGivesItsBytesAndLoadsBack) {
  Params.centreX = -0.75;
  Params.centreY = 0.1;
  saveParamFile("WORKED  ");
  // Thirteen 16-bit words, low byte first: the marker 11, mode 0, magnification 1, iteration limit
  // 15, multiplier 1, then a whole and a fraction for each of centre x, centre y, Julia x and
  // Julia y. For -0.75 the pair is -1 and 2500, stored as FF FF C4 09.
  const std::vector<uint8_t> expected = {0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0x00, 0x01,
                                         0x00, 0xFF, 0xFF, 0xC4, 0x09, 0x00, 0x00, 0xE8, 0x03,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(readBytes("WORKED.SET"), expected);
  EXPECT_EQ(namesIn(), std::vector<std::string>{"WORKED.SET"});

  // Values unlike the saved ones, so that the checks below pass only if loading really sets these
  // fields.
  Params.centreX = 5;
  Params.centreY = 5;
  Params.iterationLimit = 99;
  Params.juliaMode = FractalMode::Julia;
  loadParamFile("WORKED  ");
  EXPECT_EQ(Params.centreX, -0.75);
  EXPECT_EQ(Params.centreY, 0.1);
  EXPECT_EQ(Params.magnification, 1);
  EXPECT_EQ(Params.iterationLimit, 15);
  EXPECT_EQ(Params.multiplier, 1);
  EXPECT_EQ(Params.juliaMode, FractalMode::Mandelbrot);
  EXPECT_EQ(Params.juliaX, 0.0);
  EXPECT_EQ(Params.juliaY, 0.0);
}

TEST_F(ParamFile, SavingAndLoadingKeepsIntegersExactlyAndRealsWithinHalfATenThousandth) {
  struct Case {
    double centreX, centreY, juliaX, juliaY;
    int16_t limit, magnification, multiplier;
    uint8_t mode;
  };
  // The integers already lie in the panel's ranges, as loading would change them otherwise. Mode 7
  // is no named mode: it must still come back as Julia.
  const Case cases[] = {
      {-0.743643887, 0.131825904, -0.8, 0.156, 256, 100, 100, 1},
      {1.23456, -2.99996, 0.00004999, -0.00005001, 1, 1, 10, 0},
      {-1234.56789, 9876.54321, 0.5, -0.5, 128, 37, 1, 7},
  };
  for (const Case& c : cases) {
    // This order is the struct's, with the limit ahead of the magnification; in the file the
    // magnification comes first.
    Params = FractalParams{c.centreX, c.centreY,       c.juliaX,     c.juliaY,
                           c.limit,   c.magnification, c.multiplier, static_cast<FractalMode>(c.mode)};
    saveParamFile("ROUND   ");
    resetParams();
    loadParamFile("ROUND   ");
    EXPECT_EQ(Params.iterationLimit, c.limit);
    EXPECT_EQ(Params.magnification, c.magnification);
    EXPECT_EQ(Params.multiplier, c.multiplier);
    EXPECT_EQ(Params.juliaMode, c.mode != 0 ? FractalMode::Julia : FractalMode::Mandelbrot);
    // Half of one ten-thousandth is the most that rounding can lose; the 1e-9 leaves room for
    // floating-point error at values such as -1234.56789.
    const double tolerance = 0.00005 + 1e-9;
    EXPECT_NEAR(Params.centreX, c.centreX, tolerance);
    EXPECT_NEAR(Params.centreY, c.centreY, tolerance);
    EXPECT_NEAR(Params.juliaX, c.juliaX, tolerance);
    EXPECT_NEAR(Params.juliaY, c.juliaY, tolerance);
  }
}

TEST_F(ParamFile, OlderLayoutSetsMandelbrotAndKeepsTheJuliaConstant) {
  // The older layout is seven words with no marker, mode or Julia constant: magnification, limit,
  // multiplier and the two centre pairs. Here 1 and -2500 give 0.75, and 0 and 3000 give 0.3.
  writeBytes("OLD.SET", wordBytes({7, 40, 10, 1, -2500, 0, 3000}));
  Params.juliaMode = FractalMode::Julia;
  Params.juliaX = 0.3;
  Params.juliaY = -0.4;
  loadParamFile("OLD     ");
  EXPECT_EQ(Params.magnification, 7);
  EXPECT_EQ(Params.iterationLimit, 40);
  EXPECT_EQ(Params.multiplier, 10);
  EXPECT_EQ(Params.centreX, 0.75);
  EXPECT_EQ(Params.centreY, 0.3);
  EXPECT_EQ(Params.juliaMode, FractalMode::Mandelbrot);
  EXPECT_EQ(Params.juliaX, 0.3);
  EXPECT_EQ(Params.juliaY, -0.4);
}

// With the marker ignored, the 26 bytes alone make these files the current layout. The mode is
// tested against zero as a whole word, so 2 and -1 both mean Julia.
TEST_F(ParamFile, MarkerIsNeverCheckedAndEveryNonZeroModeIsJulia) {
  struct Case {
    int marker, mode;
    uint8_t juliaMode;
  };
  for (const Case c : {Case{11, 0, 0}, Case{11, 1, 1}, Case{0, 2, 1}, Case{-5, -1, 1}, Case{12345, 0, 0}}) {
    writeBytes("M.SET", wordBytes({c.marker, c.mode, 3, 20, 100, 0, 1000, 0, -1000, 0, 2000, -1, 0}));
    resetParams();
    loadParamFile("M       ");
    EXPECT_EQ(Params.juliaMode, static_cast<FractalMode>(c.juliaMode)) << c.marker << " " << c.mode;
    EXPECT_EQ(Params.magnification, 3);
    EXPECT_EQ(Params.iterationLimit, 20);
    EXPECT_EQ(Params.multiplier, 100);
    EXPECT_EQ(Params.centreX, 0.1);
    EXPECT_EQ(Params.centreY, -0.1);
    EXPECT_EQ(Params.juliaX, 0.2);
    EXPECT_EQ(Params.juliaY, -1.0);
  }
}

TEST_F(ParamFile, BytesAfterTheTwentySixthAreIgnored) {
  // The last pair, 4 and 0, is Julia y; a reader that counted from the end of the file would get
  // it wrong.
  std::vector<uint8_t> bytes = wordBytes({11, 1, 2, 30, 10, 1, 0, 2, 0, 3, 0, 4, 0});
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0x12, 0x34, 0x56});
  writeBytes("LONG.SET", bytes);
  loadParamFile("LONG    ");
  EXPECT_EQ(Params.juliaMode, FractalMode::Julia);
  EXPECT_EQ(Params.iterationLimit, 30);
  EXPECT_EQ(Params.juliaY, 4.0);
}

// The panel draws only values it could have made itself, so a file's values are brought
// into its ranges; the checked build also stops if the panel drawn from them leaves Screen.
TEST_F(ParamFile, LoadedIntegersAreKeptInThePanelsRanges) {
  struct Case {
    int value, limit, magnification, multiplier;
  };
  // The limit is held to 1 to 256 and the magnification to 1 to 100, but the multiplier goes to
  // the nearest of 1, 10 and 100. So 5 gives 1 and 6 gives 10, and 55, exactly halfway between 10
  // and 100, goes to the lower.
  const Case cases[] = {
      {-32768, 1, 1, 1},    {-1, 1, 1, 1},          {0, 1, 1, 1},         {1, 1, 1, 1},
      {5, 5, 5, 1},         {6, 6, 6, 10},          {10, 10, 10, 10},     {55, 55, 55, 10},
      {56, 56, 56, 100},    {100, 100, 100, 100},   {101, 101, 100, 100}, {256, 256, 100, 100},
      {257, 256, 100, 100}, {32767, 256, 100, 100},
  };
  for (const Case& c : cases) {
    for (bool older : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.value << (older ? " older layout" : " current layout"));
      if (older)
        writeBytes("R.SET", wordBytes({c.value, c.value, c.value, 0, 0, 0, 0}));
      else
        writeBytes("R.SET", wordBytes({11, 0, c.value, c.value, c.value, 0, 0, 0, 0, 0, 0, 0, 0}));
      resetParams();
      // A load that did nothing would leave the defaults 15, 1 and 1, which the rows expecting 1
      // could partly mistake for a result, so its success is required first.
      ASSERT_TRUE(loadParamFile("R       "));
      drawControlPanel();
      EXPECT_EQ(Params.iterationLimit, c.limit);
      EXPECT_EQ(Params.magnification, c.magnification);
      EXPECT_EQ(Params.multiplier, c.multiplier);
    }
  }
}

TEST_F(ParamFile, ExtremeWordsInEveryFieldLoadDrawAndSaveAgain) {
  for (int v : {-32768, 0, 32767}) {
    SCOPED_TRACE(v);
    // The same value fills the marker and the mode too, which is why both non-zero values end up
    // in Julia mode below.
    writeBytes("X.SET", wordBytes(std::vector<int>(13, v)));
    resetParams();
    ASSERT_TRUE(loadParamFile("X       "));
    drawControlPanel();
    const double real = joinReal(static_cast<int16_t>(v), static_cast<int16_t>(v));
    EXPECT_EQ(Params.centreX, real);
    EXPECT_EQ(Params.centreY, real);
    EXPECT_EQ(Params.juliaX, real);
    EXPECT_EQ(Params.juliaY, real);
    EXPECT_EQ(Params.juliaMode, v != 0 ? FractalMode::Julia : FractalMode::Mandelbrot);
    EXPECT_GE(Params.iterationLimit, 1);
    EXPECT_LE(Params.iterationLimit, 256);

    // 32767 + 3.2767 and -32768 - 3.2768 lie outside the format: the ends are saved.
    saveParamFile("X       ");
    const int whole = v == 0 ? 0 : v;
    const std::vector<uint8_t> bytes = readBytes("X.SET");
    ASSERT_EQ(bytes.size(), 26u);
    for (int field = 0; field < 4; ++field) {
      // The four reals start after five two-byte words, at byte 10, and take four bytes each:
      // field 2, Julia x, is at byte 18.
      const int at = 10 + 4 * field;
      // The bytes are joined as an int, low byte first, and the cast brings back the sign: 00 80
      // makes 32768, which becomes -32768.
      EXPECT_EQ(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8), whole) << field;
      EXPECT_EQ(static_cast<int16_t>(bytes[at + 2] | bytes[at + 3] << 8), 0) << field;
    }
  }
}

TEST_F(ParamFile, AMissingFileChangesNothingAndDrawsNothing) {
  Params.centreX = 0.25;
  Params.juliaMode = FractalMode::Julia;
  // A pattern in which neighbouring pixels differ, so that drawing a plain area cannot go
  // unnoticed as it could on a screen of one colour.
  for (unsigned i = 0; i < ScreenBytes; ++i) Screen[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
  const FractalParams params = Params;
  loadParamFile("NOSUCH  ");
  EXPECT_EQ(std::vector<uint8_t>(Screen, Screen + ScreenBytes), before);
  EXPECT_EQ(Params, params);
  EXPECT_FALSE(fileExists("NOSUCH.SET"));
}

TEST_F(ParamFile, AFileOfNeitherLayoutsSizeStopsTheProgram) {
  // Sizes on both sides of the older layout's 14 bytes and just under the current one's 26. Longer
  // files are not among them, since the extra bytes are ignored.
  for (size_t size : {0u, 1u, 2u, 13u, 15u, 24u, 25u}) {
    SCOPED_TRACE(size);
    writeBytes("SHORT.SET", std::vector<uint8_t>(size, 0x01));
    EXPECT_EQ(runTimeErrorOf([] { loadParamFile("SHORT   "); }), ErrorDiskRead);
  }
}

TEST_F(ParamFile, EveryNameCharacterStaysInTheWorkingDirectory) {
  // Codes 48 to 95, the only ones a name can hold, in names of up to eight.
  fs::create_directory("work");
  // The files get a directory of their own inside the scratch one, so that a name leading upwards
  // would show as an extra entry beside "work" at the end.
  fs::current_path("work");
  std::vector<std::string> expected;
  // Six names of eight consecutive codes cover all 48 characters. The range starts just above the
  // dot (46) and the slash (47), so no base name can hold a path separator or a "..".
  for (int first = 48; first <= 95; first += 8) {
    std::string base;
    for (int c = first; c < first + 8; ++c) base.push_back(static_cast<char>(c));
    saveParamFile(base);
    expected.push_back(base + ".SET");
    ASSERT_TRUE(fileExists(base + ".SET")) << base;
    loadParamFile(base);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(), expected);
  fs::current_path("..");
  EXPECT_EQ(namesIn(), std::vector<std::string>{"work"});
}
