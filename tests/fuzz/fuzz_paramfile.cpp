// Fuzzes the parameter-file codec: any bytes are decoded, encoded and decoded again, then
// loaded as a .SET file through the dialog into a short session.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/main.h"
#include "codec/paramcodec.h"
#include "fractal/params.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"
#include "tests/support/script.h"

namespace {

bool fitsTheFormat(double r) { return std::round(r) >= -32768.0 && std::round(r) <= 32767.0; }

// A real that an encoding and a decoding bring back: within 0.00005 while its whole part fits a
// word, else the nearest end of the format's range.
bool keptBySaving(double loaded, double reloaded) {
  if (fitsTheFormat(loaded)) return std::fabs(reloaded - loaded) <= 0.00005 + 1e-9;
  return reloaded == (loaded > 0 ? 32767.0 : -32768.0);
}

// Opens the dialog, loads FUZZ.SET through it and saves the settings as OUT.SET, works the
// panel, plots with Escape and a resume, and picks a Julia constant; each plot is cut short
// by a delayed Escape (which a plot that ends first leaves for the exit question).
const std::string Session = [] {
  const std::string openDialog = clickInPlace(50, 180);
  const std::string ok = clickInPlace(150, 125);
  const std::string nameField = clickInPlace(120, 67);
  return openDialog + clickInPlace(123, 102) + nameField + "type FUZZ\nkey 13\n" + ok +  // load
         openDialog + clickInPlace(123, 90) + nameField + "type OUT\nkey 13\n" + ok +    // save
         leftClickAt(120, 41) + rightClickAt(35, 68) + rightClickAt(95, 146) +           // panel
         leftClickAt(200, 60) +                                                          // recentre
         "mouse 40 180 1\npoll\nkey 27 after 3000\nmouse 40 180 0\npoll\npoll\n" +       // plot
         "mouse 400 100 3\npoll\nkey 27 after 3000\nmouse 400 100 0\npoll\npoll\n" +     // resume
         "mouse 300 150 2\npoll\nkey 27 after 3000\nmouse 300 150 0\npoll\npoll\n";      // Julia
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The codec: a file of 14 or at least 26 bytes decodes, and what it decodes to survives
  // an encoding and a decoding.
  const bool readable = size == OlderLayoutBytes || size >= CurrentLayoutBytes;
  if (readable) {
    FractalParams loaded;
    loaded.juliaX = 0.25;
    loaded.juliaY = -0.125;
    decodeParams(data, size, loaded);
    require(loaded.iterationLimit >= 1 && loaded.iterationLimit <= 256, "a loaded limit lies in 1..256");
    require(loaded.magnification >= 1 && loaded.magnification <= 100,
            "a loaded magnification lies in 1..100");
    require(loaded.multiplier == 1 || loaded.multiplier == 10 || loaded.multiplier == 100,
            "a loaded multiplier is 1, 10 or 100");
    if (size == OlderLayoutBytes)
      require(loaded.juliaMode == FractalMode::Mandelbrot && loaded.juliaX == 0.25 && loaded.juliaY == -0.125,
              "the older layout leaves Mandelbrot mode and keeps the Julia constant in use");

    uint8_t first[CurrentLayoutBytes];
    encodeParams(loaded, first);
    require(first[0] == 11 && first[1] == 0 && first[2] <= 1 && first[3] == 0,
            "an encoding starts with the marker 11, then the mode as 0 or 1");
    FractalParams reloaded;
    decodeParams(first, sizeof first, reloaded);
    require(reloaded.iterationLimit == loaded.iterationLimit &&
                reloaded.magnification == loaded.magnification && reloaded.multiplier == loaded.multiplier &&
                reloaded.juliaMode == loaded.juliaMode,
            "an encoding keeps every integer and the mode");
    require(keptBySaving(loaded.centreX, reloaded.centreX) &&
                keptBySaving(loaded.centreY, reloaded.centreY) &&
                keptBySaving(loaded.juliaX, reloaded.juliaX) && keptBySaving(loaded.juliaY, reloaded.juliaY),
            "an encoding keeps every real within 0.00005, or at the nearest end of the format");
    uint8_t second[CurrentLayoutBytes];
    encodeParams(reloaded, second);
    require(std::memcmp(first, second, sizeof first) == 0,
            "an encoding, decoded and encoded again, is the same");
  }

  // The program: the bytes loaded as a file through the dialog, which stops the program
  // when they cannot be read, then the session.
  const ScratchWorkingDirectory scratch;
  writeBytes("FUZZ.SET", std::vector<uint8_t>(data, data + size));
  std::string error;
  require(loadBoundedScript(Session, &error), "the session's script loads");
  const ReplayEnd end = runToEnd(runKelpOrbit);
  require(
      (end == ReplayEnd::RunTimeError) == !readable,
      "a session stops with a run-time error exactly when its file is neither 14 nor at least 26 bytes long");
  if (readable) {
    FractalParams atStart;
    decodeParams(data, size, atStart);
    uint8_t expected[CurrentLayoutBytes];
    encodeParams(atStart, expected);
    require(readBytes("OUT.SET") == std::vector<uint8_t>(expected, expected + sizeof expected),
            "the dialog saves the settings it loaded as their encoding");
  }
  return 0;
}
