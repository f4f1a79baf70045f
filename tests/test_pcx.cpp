// The PCX export: the header, the run-length encoder, the palette, and whole files read
// back by an independent decoder (Debian's python3-pil).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "codec/pcxcodec.h"
#include "files/pcx.h"
#include "fractal/params.h"
#include "gfx/screen.h"
#include "hosts/replay/replay.h"
#include "platform/platform.h"
#include "tests/support/dump.h"
#include "tests/support/inprocess.h"
#include "tests/support/pil.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

namespace fs = std::filesystem;

namespace {
class PcxExport : public InScratchDirectory {
 protected:
  void SetUp() override {
    InScratchDirectory::SetUp();
    resetParams();
    initInterfaceState();
  }
};

std::vector<uint8_t> encode(const std::vector<uint8_t>& source) {
  std::vector<uint8_t> out(2 * source.size() + 1);
  out.resize(encodePcxRle(source.data(), static_cast<uint16_t>(source.size()), out.data()));
  return out;
}

// The screen the export sees: a grey panel, the plot area with its frame in 106, and the
// picture drawn by colourAt(column, row) for the 0-based screen pixels of the plot area.
template <class F>
void paintScreen(F colourAt) {
  std::fill(Screen, Screen + ScreenBytes, 31);
  for (int y = 9; y <= 190; ++y)
    for (int x = 130; x <= 311; ++x) Screen[y * 320 + x] = 106;
  for (int y = 10; y <= 189; ++y)
    for (int x = 131; x <= 310; ++x) Screen[y * 320 + x] = colourAt(x, y);
}

// Columns 132 to 310 of rows 10 to 189: what a reader shows of the export.
std::vector<uint8_t> shownPicture(const uint8_t* screen) {
  std::vector<uint8_t> v;
  for (int y = 10; y <= 189; ++y)
    for (int x = 132; x <= 310; ++x) v.push_back(screen[y * 320 + x]);
  return v;
}

std::vector<uint8_t> pcxPaletteExpected() {
  std::vector<uint8_t> v(PaletteBytes);
  for (unsigned i = 0; i < PaletteBytes; ++i) v[i] = static_cast<uint8_t>(4 * DefaultPalette[i]);
  return v;
}
}  // namespace

TEST(PcxHeader, FieldsAtTheirOffsets) {
  const uint8_t* h = PcxHeaderTemplate;
  auto word = [h](int at) { return h[at] | h[at + 1] << 8; };
  EXPECT_EQ(h[0], 10);
  EXPECT_EQ(h[1], 5);
  EXPECT_EQ(h[2], 1);
  EXPECT_EQ(h[3], 8);
  EXPECT_EQ(word(4), 1);  // Xmin 1: 179 pixels shown of 180 bytes a line
  EXPECT_EQ(word(6), 0);
  EXPECT_EQ(word(8), 179);
  EXPECT_EQ(word(10), 179);
  EXPECT_EQ(word(12), 150);
  EXPECT_EQ(word(14), 150);
  const uint8_t ega[48] = {0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA,
                           0xAA, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA,
                           0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF,
                           0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(std::equal(ega, ega + 48, h + 16));
  EXPECT_EQ(h[64], 0);
  EXPECT_EQ(h[65], 1);
  EXPECT_EQ(word(66), 180);
  EXPECT_EQ(word(68), 1);
  EXPECT_EQ(word(70), 0);
  EXPECT_EQ(word(72), 0);
  EXPECT_TRUE(std::all_of(h + 74, h + 128, [](uint8_t b) { return b == 0; }));
}

TEST(EncodePcxRle, RunsAndSingleBytes) {
  struct Case {
    std::vector<uint8_t> source, encoded;
  };
  std::vector<uint8_t> sixtyFour(64, 7), sixtyThree(63, 7), oneTwentySeven(127, 3);
  const Case cases[] = {
      {{}, {}},
      {{5}, {5}},
      {{5, 6, 191}, {5, 6, 191}},
      {{9, 9}, {0xC2, 9}},
      {{192}, {0xC1, 192}},
      {{255, 255, 255}, {0xC3, 255}},
      {{0xC0, 1, 0xFF}, {0xC1, 0xC0, 1, 0xC1, 0xFF}},
      {sixtyThree, {0xFF, 7}},
      {sixtyFour, {0xFF, 7, 7}},
      {oneTwentySeven, {0xFF, 3, 0xFF, 3, 3}},
      {{1, 1, 2, 2, 2, 1}, {0xC2, 1, 0xC3, 2, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.source), c.encoded) << c.source.size() << " bytes";
}

TEST(MakePcxPalette, FourTimesEachComponent) {
  const std::array<uint8_t, 768> palette = pcxPaletteOf(DefaultPalette);
  EXPECT_EQ(std::vector<uint8_t>(palette.begin(), palette.end()), pcxPaletteExpected());
  EXPECT_EQ(palette[3 * 255], 252);
  EXPECT_EQ(palette[3 * 153 + 1], 4);
  EXPECT_EQ(palette[3 * 153 + 2], 204);
}

TEST_F(PcxExport, AnAllBlackPlotAreaGivesSevenBytesARow) {
  paintScreen([](int, int) { return 0; });
  const std::vector<uint8_t> before(Screen, Screen + ScreenBytes);
  saveFile("AB      ", false);
  const std::vector<uint8_t> file = readBytes("AB.PCX");
  ASSERT_EQ(file.size(), 2157u);
  EXPECT_TRUE(std::equal(PcxHeaderTemplate, PcxHeaderTemplate + 128, file.begin()));
  const uint8_t row[7] = {0xFF, 0x00, 0xFF, 0x00, 0xF5, 0x00, 0x6A};
  for (int r = 0; r < 180; ++r)
    ASSERT_TRUE(std::equal(row, row + 7, file.begin() + 128 + 7 * r)) << "row " << r;
  EXPECT_EQ(file[128 + 1260], 12);
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 768, file.end()), pcxPaletteExpected());
  EXPECT_EQ(std::vector<uint8_t>(Screen, Screen + ScreenBytes), before);  // the export only reads
  EXPECT_EQ(std::vector<std::string>{"AB.PCX"}, namesIn());
}

TEST_F(PcxExport, ADecoderReadsBackThePlotAreaAndThePalette) {
  // Runs of 1 to 70 pixels, some longer than 63, in all fifteen colours and black.
  paintScreen([](int x, int y) { return static_cast<uint8_t>((x / (1 + y % 70) + y) % 16); });
  saveFile("PATTERN ", false);
  const std::vector<uint8_t> file = readBytes("PATTERN.PCX");
  ASSERT_GT(file.size(), 128u + 769u);
  EXPECT_TRUE(std::equal(PcxHeaderTemplate, PcxHeaderTemplate + 128, file.begin()));
  EXPECT_EQ(file[file.size() - 769], 12);

  const DecodedPicture d = decodeWithPil(dir_, "PATTERN.PCX");
  EXPECT_EQ(d.header, "PCX P 179 180");
  EXPECT_EQ(d.pixels, shownPicture(Screen));
  EXPECT_EQ(d.palette, pcxPaletteExpected());
}

// The whole road through the program: plot, type a name, choose PCX GRAPHICS, OK.
TEST(PcxExportReplay, APlottedPictureReadsBackAsThePlotArea) {
  const std::string script = leftClickAt(StartIconSpot) +  // start icon: the default Mandelbrot picture
                             "mouse 120 120 0\npoll\n"     // the pointer off the plot area
                             "dump plot.bin\n" +
                             leftClickAt(FileIconSpot) +                            // file icon: the dialog
                             leftClickAt(NameFieldSpot) +                           // the name field
                             "type pic\nkey 13\n" + leftClickAt(PcxGraphicsSpot) +  // PCX GRAPHICS
                             leftClickAt(DialogOkSpot) +                            // OK: saved in this pass
                             "mouse 120 120 0\npoll\n"
                             "dump after.bin\n";
  const RunResult r = runReplay(script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> plot = readBytes(r.dir + "/plot.bin"), after = readBytes(r.dir + "/after.bin");
  ASSERT_EQ(plot.size(), 64768u);
  ASSERT_EQ(after.size(), 64768u);
  // The picture is there: the set's body (black) at the centre pixel, colour outside it.
  EXPECT_EQ(dumpPixel(plot, 221, 100), 0);
  EXPECT_NE(dumpPixel(plot, 131, 10), 0);
  EXPECT_EQ(dumpPixel(plot, 311, 100), 106);

  const DecodedPicture d = decodeWithPil(r.dir, "PIC.PCX");
  EXPECT_EQ(d.header, "PCX P 179 180");
  EXPECT_EQ(d.pixels, shownPicture(plot.data()));
  EXPECT_EQ(d.palette, pcxPaletteExpected());
  // The dialog is gone and the screen is as before it opened.
  EXPECT_EQ(shownPicture(after.data()), shownPicture(plot.data()));
}

TEST(PcxExportReplay, AFailedExportStopsAndLeavesTheOldFileAlone) {
  const ScratchDir scratch;
  const std::string& dir = scratch.path();
  writeBytes(dir + "/OLD.PCX", {1, 2, 3});
  const std::string script = leftClickAt(FileIconSpot) + leftClickAt(NameFieldSpot) + "type old\nkey 13\n" +
                             leftClickAt(PcxGraphicsSpot) +
                             leftClickAt(DialogOkSpot) +  // OK: the replace question
                             leftClickAt(130, 110);       // its OK
  // A file size limit of 512 bytes makes the 2,157-byte write fail after its first block.
  const RunResult r = runCommand("ulimit -f 1; " + std::string(KELP_REPLAY_EXE) + " .script", [&] {
    std::ofstream(dir + "/.script") << script;
    return dir;
  }());
  EXPECT_EQ(r.exitCode, ErrorDiskWrite) << r.err;
  EXPECT_NE(r.err.find("101"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("OLD.PCX"), std::string::npos) << r.err;
  EXPECT_EQ(readBytes(dir + "/OLD.PCX"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{".script", "OLD.PCX"}));
}
