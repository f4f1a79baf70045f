// Fuzzes the view file: its text read, written and read again; the view chunk found in any
// bytes; and the text carried by a PNG, a .toml file and a parameter file read as a source.
//
// An input is one byte that chooses, then the text or bytes: 0 the text as a view file,
// 1 the bytes as a PNG's, 2 the text inside a PNG and a .toml file (and the bytes as a .SET).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/view.h"
#include "render/viewfile.h"
#include "tests/fuzz/session.h"
#include "tests/support/run.h"

namespace {

// One line that says what is wrong, in text alone (no control character reaches a terminal).
bool oneLine(const std::string& reason) {
  return !reason.empty() && std::none_of(reason.begin(), reason.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// Every value a view file holds, as the file gives it.
bool sameValues(const RenderView& a, const RenderView& b) {
  for (ViewValue v : {ViewValue::CentreX, ViewValue::CentreY, ViewValue::Zoom})
    if (decimalOf(a, v) != decimalOf(b, v)) return false;
  if (a.julia != b.julia || a.limit != b.limit || a.width != b.width || a.height != b.height) return false;
  return !a.julia ||
         (decimalOf(a, ViewValue::JuliaX) == decimalOf(b, ViewValue::JuliaX) &&
          decimalOf(a, ViewValue::JuliaY) == decimalOf(b, ViewValue::JuliaY));
}

// A view other than the default, so that keys left out show as kept.
RenderView base() {
  RenderView view;
  setViewValue(view, ViewValue::CentreX, "-0.5");
  setViewValue(view, ViewValue::Zoom, "3");
  view.limit = 77;
  view.width = 31;
  view.height = 17;
  return view;
}

// Reads the text as a view file and checks what it makes; answers whether it read.
bool readChecked(std::string_view text, RenderView& view, std::string& reason) {
  const RenderView before = view;
  if (!readViewFileText(text, view, reason)) {
    require(oneLine(reason), "a refused view file gets one line that says why");
    require(view == before, "a refused view file leaves the view as it was");
    return false;
  }
  require(view.limit >= 1 && view.limit <= MaxRenderLimit, "a view file's limit lies in 1..100000000");
  require(view.width >= 1 && view.width <= MaxRenderSide && view.height >= 1 && view.height <= MaxRenderSide,
          "a view file's size lies in 1..65535 each way");
  require(view.zoom > 0.0, "a view file's zoom is above 0");
  return true;
}

void viewFile(std::string_view text) {
  RenderView view = base();
  std::string reason;
  if (!readChecked(text, view, reason)) return;
  // Written and read back, into the default view: the same values to the last digit.
  const std::string written = viewFileText(view);
  RenderView again;
  require(readChecked(written, again, reason), "a view file the program writes reads back");
  require(sameValues(view, again), "a view file written and read back holds the same view");
  require(viewFileText(again) == written, "a view file written twice is the same text");
}

// The chunk's bytes, with a CRC of zero (nothing the reader looks at).
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  const uint32_t n = static_cast<uint32_t>(data.size());
  for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(n >> shift));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  png.insert(png.end(), 4, 0);
}

void pngBytes(const uint8_t* data, size_t size) {
  std::string text;
  if (!viewTextOfPng(data, size, text)) return;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  require(text.size() + 8 + 12 + sizeof ViewTextKey <= size && all.find(text) != std::string_view::npos,
          "a PNG's view text lies inside its bytes");
  RenderView view = base();
  std::string reason;
  readChecked(text, view, reason);
}

// The source as readViewSource reads it, against the text read directly.
void sameAsText(const std::string& path, std::string_view text, const char* prefix, const char* what) {
  RenderView direct = base(), source = base();
  std::string directReason, sourceReason;
  const bool read = readViewFileText(text, direct, directReason);
  const bool sourceRead = readViewSource(path, source, sourceReason);
  require(sourceRead == read && source == direct && (read || sourceReason == prefix + directReason), what);
}

void sources(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", std::vector<uint8_t>(13, 1));
  std::vector<uint8_t> chunk(ViewTextKey, ViewTextKey + sizeof ViewTextKey);  // with its 0
  chunk.insert(chunk.end(), bytes.begin(), bytes.end());
  appendChunk(png, "tEXt", chunk);
  appendChunk(png, "IDAT", {});
  appendChunk(png, "IEND", {});
  writeBytes("v.png", png);
  sameAsText("v.png", text, "its view: ", "a PNG's view reads as its text does");

  // (Bytes that open as a PNG's are read as one, whatever the file's name.)
  const bool pngSignature = size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
  writeBytes("v.toml", bytes);
  if (!pngSignature) sameAsText("v.toml", text, "", "a .toml file reads as its text does");

  writeBytes("v.set", bytes);
  RenderView view = base();
  std::string reason;
  if (!readViewSource("v.set", view, reason))
    require(oneLine(reason) && view == base(), "a refused parameter file says why and keeps the view");
  else if (!pngSignature)
    require(view.width == 180 && view.height == 180, "a parameter file is a view of the plot's 180x180");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* rest = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 3) {
    case 0:
      viewFile(std::string_view(reinterpret_cast<const char*>(rest), n));
      break;
    case 1:
      pngBytes(rest, n);
      break;
    default: {
      const ScratchWorkingDirectory scratch;
      sources(rest, n);
    }
  }
  return 0;
}
