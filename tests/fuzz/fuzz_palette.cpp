// Fuzzes the palette files: a gradient file or a .map palette read, written as a gradient
// file and read back, then named by the renderer's --palette and drawn small with it.
//
// An input is one byte whose lowest bit chooses (0 a gradient file, 1 a .map palette), then
// the file's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/colouring.h"
#include "render/command.h"
#include "render/picture.h"
#include "render/pool.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"

namespace {

bool oneLine(const std::string& reason) { return !reason.empty() && reason.find('\n') == std::string::npos; }

// A gradient other than any file's, so that a refused read shows if it changed it.
Gradient marker() { return Gradient{{{0.25, {1, 2, 3}}}}; }

// Reads the text as the file it is and checks what it makes; answers whether it read.
bool readChecked(const std::string& text, bool map, Gradient& gradient) {
  gradient = marker();
  std::string reason;
  const bool read = map ? readMapText(text, gradient, reason) : readGradientText(text, gradient, reason);
  if (!read) {
    require(oneLine(reason), "a refused palette file gets one line that says why");
    require(gradient == marker(), "a refused palette file leaves the gradient as it was");
    return false;
  }
  const std::vector<Gradient::Stop>& stops = gradient.stops;
  require(!stops.empty(), "a gradient has a stop");
  for (size_t i = 0; i < stops.size(); ++i) {
    require(stops[i].position >= 0.0 && stops[i].position < 1.0, "a stop lies in [0, 1)");
    require(i == 0 || stops[i].position > stops[i - 1].position, "stops rise");
    if (map) require(stops[i].position == static_cast<double>(i) / 256.0, "entry i of a .map lies at i / 256");
  }
  if (map) require(stops.size() == 256, "a .map palette has 256 colours");
  // Written as a gradient file and read back: the same stops, bit for bit.
  Gradient again;
  std::string why;
  require(readGradientText(gradientText(gradient), again, why), "a gradient the program writes reads back");
  require(again == gradient, "a gradient written and read back is the same gradient");
  return true;
}

ThreadPool& pool() {
  static ThreadPool one(1);
  return one;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool map = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Gradient direct;
  const bool read = readChecked(text, map, direct);

  // The renderer's command line reads the same file to the same gradient, or refuses it
  // with one line naming the program and the file.
  const ScratchWorkingDirectory scratch;
  const std::string name = map ? "p.map" : "p.txt";
  writeBytes(name, std::vector<uint8_t>(data + 1, data + size));
  std::vector<std::string> args{"kelp-orbit-render", "--colouring", "smooth", "--palette", name,
                                "--size",            "6x5",         "--limit", "40", "-o", "tiny.png"};
  std::vector<char*> argv = argvOf(args);
  RenderRequest request;
  std::string message;
  const int end = parseRenderCommand(static_cast<int>(args.size()), argv.data(), request, message);
  if (!read) {
    require(end == 1 && message.rfind("kelp-orbit-render: cannot read palette " + name + ": ", 0) == 0 &&
                message.find('\n') == std::string::npos,
            "a palette that cannot be read is a file error of one line naming it");
    return 0;
  }
  require(end == -1 && request.colours.gradient == direct, "--palette reads the file as its reader does");
  std::string reason;
  require(renderToFile(request.view, pool(), "tiny.png", reason, nullptr, request.colours),
          "a small picture is drawn with the palette");
  require(namesIn() == std::vector<std::string>{"p.map", "tiny.png"} ||
              namesIn() == std::vector<std::string>{"p.txt", "tiny.png"},
          "a render leaves its picture and nothing else");
  return 0;
}
