// Fuzzes the renderer's input: a command line and the parameter file it names are parsed
// into a view, which is then rendered small, on the vector unit and the scalar loop alike.
//
// An input is one byte n, then a parameter file of n - 1 bytes when n > 0 (named view.set
// and put first on the command line), then the arguments, one a line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/command.h"
#include "render/kernel.h"
#include "render/picture.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"

namespace {

// Small enough that a render takes well under a millisecond.
constexpr int32_t TinySide = 16;
constexpr int32_t TinyLimit = 500;

std::vector<std::string> argumentsOf(const uint8_t* data, size_t size, bool withFile) {
  std::vector<std::string> args{"kelp-orbit-render"};
  if (withFile) args.emplace_back("view.set");
  appendLines(data, size, args);
  return args;
}

// The view as the command line leaves it, drawn at a few pixels and a modest limit.
void renderSmall(const RenderRequest& request) {
  RenderView tiny = request.view;
  tiny.width = std::min(tiny.width, TinySide);
  tiny.height = std::min(tiny.height, TinySide);
  tiny.limit = std::min(tiny.limit, TinyLimit);
  const RenderPoints points = mapView(tiny);
  const size_t pixels = static_cast<size_t>(tiny.width) * tiny.height;
  std::vector<uint32_t> scalar(pixels), simd(pixels);
  scalarCounts(tiny, points, 0, tiny.height, scalar.data());
  simdCounts(tiny, points, 0, tiny.height, simd.data());
  require(scalar == simd, "the vector unit's counts equal the scalar loop's");

  const bool pcx = pictureTypeOf(request.output) == PictureType::Pcx;
  const std::string picture = pcx ? "tiny.pcx" : "tiny.png";
  std::string reason;
  require(renderToFile(tiny, 1, picture, reason), "a small picture is written");
  std::vector<std::string> left = namesIn();
  std::erase(left, "view.set");
  require(left == std::vector<std::string>{picture}, "a render leaves its picture and nothing else");
  require(readBytes(picture).size() > (pcx ? 128u + 769u : 8u), "a picture holds a header and its pixels");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t fileBytes = std::min<size_t>(data[0] == 0 ? 0 : data[0] - 1, size - 1);
  const ScratchWorkingDirectory scratch;
  if (data[0] > 0) writeBytes("view.set", std::vector<uint8_t>(data + 1, data + 1 + fileBytes));
  std::vector<std::string> args = argumentsOf(data + 1 + fileBytes, size - 1 - fileBytes, data[0] > 0);
  std::vector<char*> argv = argvOf(args);

  RenderRequest request;
  std::string message;
  const int end = parseRenderCommand(static_cast<int>(args.size()), argv.data(), request, message);
  if (end >= 0) {
    require(end <= 2, "a refused command line ends with 0, 1 or 2");
    require(
        end == 0 || (message.rfind("kelp-orbit-render: ", 0) == 0 && message.find('\n') == std::string::npos),
        "a refused command line gets one line that names the program");
    return 0;
  }
  const RenderView& v = request.view;
  require(v.width >= 1 && v.width <= MaxRenderSide && v.height >= 1 && v.height <= MaxRenderSide,
          "a view is 1 to 65535 pixels across and down");
  require(v.limit >= 1 && v.limit <= MaxRenderLimit, "a view's limit lies in 1..MaxRenderLimit");
  require(std::isfinite(v.zoom) && v.zoom > 0.0, "a view's zoom is a real above 0");
  require(std::isfinite(v.centreX) && std::isfinite(v.centreY) && std::isfinite(v.juliaX) &&
              std::isfinite(v.juliaY),
          "a view's centre and Julia constant are finite");
  require(request.threads >= 1, "a view is rendered on at least one thread");
  // --save-view alone draws nothing.
  if (request.output.empty() && !request.saveView.empty()) return 0;
  require(pictureTypeOf(request.output) != PictureType::Unknown, "a view goes to a .png, .pcx or .npy picture");
  renderSmall(request);
  return 0;
}
