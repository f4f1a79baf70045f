// Frame sinks: where a picture goes. The pipeline begins a sink with the frame's size,
// format and palette, hands it bands of whole rows to encode (on any thread, several at
// once, in any order) and to write (strictly in order, one at a time), and ends it.
// A PNG, a PCX and a counts file are sinks of one kind. A movie's encoder is not one:
// movie/encode.h's MovieWriter takes whole frames one after the other, each resampled from
// pictures that went through sinks of their own (or copied from one), never bands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "render/colouring.h"

// What a frame is, known before its first band.
struct FrameInfo {
  int32_t width = 0;
  int32_t height = 0;
  PixelFormat format = PixelFormat::Indexed8;
  // For Indexed8: the 256 colours as the program's 6-bit DAC values, red, green, blue.
  const uint8_t* palette = nullptr;
  // Key and text pairs that describe the picture, for sinks that can carry them.
  std::vector<std::pair<std::string, std::string>> text;
};

// Working room an encoder keeps from band to band on one thread; the pipeline owns one for
// each of its threads, so that no encoder needs memory of its own between calls.
struct SinkScratch {
  std::vector<uint8_t> first, second;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Before any band, on the thread that asked for the picture; false stops it.
  virtual bool begin(const FrameInfo& frame) = 0;
  // Encodes rows [firstRow, firstRow + rows) of pixels (width * bytesPerPixel bytes a row).
  virtual void encode(const uint8_t* pixels, int32_t firstRow, int32_t rows, SinkScratch& scratch,
                      std::vector<uint8_t>& out) const = 0;
  // The same, given the row above firstRow too (the band before's last; null at the top),
  // for encoders that code a row by its difference from the one above.
  virtual void encodeBelow(const uint8_t* above, const uint8_t* pixels, int32_t firstRow, int32_t rows,
                           SinkScratch& scratch, std::vector<uint8_t>& out) const {
    (void)above;
    encode(pixels, firstRow, rows, scratch, out);
  }
  // Writes one encoded band, in order; false stops the picture.
  virtual bool write(const std::vector<uint8_t>& encoded, int32_t firstRow, int32_t rows) = 0;
  // After the last band was written; false when the picture could not be finished.
  virtual bool end() = 0;
};

// Bytes going out of a sink: false when they could not be written.
using ByteOutput = std::function<bool(const void* data, size_t length)>;
