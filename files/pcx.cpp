// Saving: a parameter file, or the picture in the plot area as a 256-colour PCX image.
#include "files/pcx.h"

#include <string>
#include <vector>

#include "codec/pcxcodec.h"
#include "files/paramfile.h"
#include "gfx/draw.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace {
constexpr uint8_t PaletteMarker = 12;
constexpr uint16_t PictureBytes = 180 * 180;

// A working buffer for the length of one export. Where a run-time error ends the run by
// unwinding (the replay), the block still goes back; the later one is released first.
struct WorkingBuffer {
  uint8_t* block = takeHeapBlock();
  WorkingBuffer() = default;
  WorkingBuffer(const WorkingBuffer&) = delete;
  WorkingBuffer& operator=(const WorkingBuffer&) = delete;
  ~WorkingBuffer() { giveHeapBlock(block); }
};
}  // namespace

void saveFile(std::string_view baseName, bool parameterFile) {
  if (parameterFile) {
    saveParamFile(baseName);
    return;
  }
  const WorkingBuffer capture;
  const WorkingBuffer encoded;
  saveArea(132, 11, 311, 190, capture.block);
  const uint16_t length = encodePcxRle(capture.block, PictureBytes, encoded.block);
  savePcx(baseName, encoded.block, length);
}

void savePcx(std::string_view baseName, const uint8_t* data, uint16_t length) {
  const std::string fileName = makeFileName(baseName, ".PCX");
  const std::array<uint8_t, 768> palette = pcxPaletteOf(DefaultPalette);
  std::vector<uint8_t> file;
  file.reserve(sizeof PcxHeaderTemplate + length + 1 + palette.size());
  file.insert(file.end(), PcxHeaderTemplate, PcxHeaderTemplate + sizeof PcxHeaderTemplate);
  file.insert(file.end(), data, data + length);
  file.push_back(PaletteMarker);
  file.insert(file.end(), palette.begin(), palette.end());
  writeWholeFile(fileName.c_str(), file.data(), file.size());
}
