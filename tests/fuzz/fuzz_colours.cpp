// Fuzzes the true colours: a picture's colouring and palette chunks read back by the
// renderer's command line, and the true colouring with its gradient lookup on every
// instruction set over any counts, smooth counts and distances (NaN and infinities too).
//
// An input is one byte that chooses, then: 0 the colouring chunk's text, a 0 byte and the
// palette chunk's text (no 0 byte: no palette chunk); 1 a byte of options (bit 0 distance,
// bit 1 logarithmic, bit 2 16 bits, bits 3-4 samples - 1), the scale and the offset as
// doubles, the limit as two bytes, a gradient file's text up to a 0 byte, then samples of
// 12 bytes each: a count, a smooth count and a distance.
#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/colouring.h"
#include "render/command.h"
#include "render/picture.h"
#include "render/pool.h"
#include "render/viewfile.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"

namespace {

bool oneLineOfText(const std::string& line) {
  return !line.empty() && std::none_of(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::string& data) {
  const auto n = static_cast<uint32_t>(data.size());
  for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(n >> shift));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  png.insert(png.end(), 4, 0);  // the reader looks at no CRC
}

// A forged picture's colours, as the command line reads them again.
void storedColours(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t zero = all.find('\0');
  const std::string colouring = all.substr(0, zero);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", std::string("\0\0\0\4\0\0\0\3\x08\x02\0\0\0", 13));
  appendChunk(png, "tEXt", std::string(ViewTextKey) + '\0' + "size = [\"4\", \"3\"]\nlimit = \"30\"\n");
  appendChunk(png, "tEXt", std::string(ColouringTextKey) + '\0' + colouring);
  if (zero != std::string::npos) appendChunk(png, "tEXt", std::string(PaletteTextKey) + '\0' + all.substr(zero + 1));
  appendChunk(png, "IEND", "");
  const ScratchWorkingDirectory scratch;
  writeBytes("c.png", png);
  // A gradient file a forged picture might name: never to be read.
  writeBytes("g.txt", {'0', ' ', '#', '1', '2', '3', '4', '5', '6', '\n'});
  std::vector<std::string> args{"kelp-orbit-render", "c.png", "-o", "out.png"};
  std::vector<char*> argv = argvOf(args);
  RenderRequest request;
  std::string message;
  const int end = parseRenderCommand(static_cast<int>(args.size()), argv.data(), request, message);
  if (end >= 0) {
    require((end == 1 || end == 2) && message.rfind("kelp-orbit-render: ", 0) == 0,
            "a picture whose colours cannot be drawn is refused in a line naming the program");
    require(oneLineOfText(message), "a refused picture gets one line of text, its control bytes escaped");
    return;
  }
  const ColourOptions& c = request.colours;
  Gradient builtIn;
  if (c.kind != ColouringKind::Bands && zero == std::string::npos)
    require(builtInGradient(c.paletteName, builtIn) && builtIn == c.gradient,
            "a picture without its palette is drawn with a built-in one or refused, never a file it names");
  std::string reason;
  static ThreadPool pool(1);
  require(renderToFile(request.view, pool, "out.png", reason, nullptr, c), "the picture is drawn again");
}

template <typename T>
T take(const uint8_t*& at, const uint8_t* end) {
  T value{};
  if (static_cast<size_t>(end - at) >= sizeof value) std::memcpy(&value, at, sizeof value), at += sizeof value;
  return value;
}

// The true colouring of any values, the same bytes on every instruction set.
void trueColours(const uint8_t* data, size_t size) {
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  const auto flags = take<uint8_t>(at, end);
  ColourOptions o;
  o.kind = (flags & 1) != 0 ? ColouringKind::Distance : ColouringKind::Smooth;
  o.logarithmic = (flags & 2) != 0;
  o.depth = (flags & 4) != 0 ? 16 : 8;
  o.samples = 1 + ((flags >> 3) & 3);
  o.scale = take<double>(at, end);
  o.offset = take<double>(at, end);
  // As the command line takes them: a finite scale above 0, a finite offset.
  if (!(o.scale > 0.0) || !std::isfinite(o.scale) || !std::isfinite(o.offset)) return;
  const int32_t limit = 1 + take<uint16_t>(at, end);
  const uint8_t* zero = std::find(at, end, 0);
  std::string why;
  if (!readGradientText(std::string(at, zero), o.gradient, why)) builtInGradient("ember", o.gradient);
  at = zero == end ? end : zero + 1;
  const size_t perPixel = static_cast<size_t>(o.samples) * o.samples;
  const size_t n = std::min<size_t>(static_cast<size_t>(end - at) / 12 / perPixel, 64);
  if (n == 0) return;
  std::vector<uint32_t> counts(n * perPixel);
  std::vector<float> smooth(counts.size()), distance(counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    counts[i] = 1 + take<uint32_t>(at, end) % static_cast<uint32_t>(limit);
    smooth[i] = take<float>(at, end);
    distance[i] = take<float>(at, end);
  }
  const std::unique_ptr<Colouring> colouring = makeTrueColouring(o, limit);
  KernelRows in;
  in.counts = counts.data();
  in.smooth = smooth.data();
  in.distance = distance.data();
  std::vector<uint8_t> first;
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    std::vector<uint8_t> out(n * bytesPerPixel(colouring->format()));
    colouring->colour(in, n, out.data());
    if (first.empty()) first = out;
    require(out == first, "every instruction set colours alike");
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    storedColours(data + 1, size - 1);
  else
    trueColours(data + 1, size - 1);
  return 0;
}
