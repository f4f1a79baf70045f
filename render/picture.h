// Picture files: PNG and PCX sinks, and a view rendered into a named file through a
// temporary beside it that is renamed over the target only when complete.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include "render/pipeline.h"

// A PCX line holds its width rounded up to even, which 16 bits must hold.
constexpr int32_t MaxPcxWidth = 65534;

enum class PictureType { Png, Pcx, Unknown };
// The type a file name asks for by its ending, in any case.
PictureType pictureTypeOf(const std::string& path);

// A PNG of the frame: IHDR, PLTE, its text as tEXt chunks, each band a deflate stream of its own.
std::unique_ptr<FrameSink> makePngSink(ByteOutput out);
// A 256-colour PCX of the frame, its palette at the end.
std::unique_ptr<FrameSink> makePcxSink(ByteOutput out);

// The names of the temporaries of pictures being written, for the command's signal handler
// to remove: a fixed table of slots, claimed and let go without a lock, read by the handler.
struct TemporaryNames {
  static constexpr int Slots = 16;
  struct Slot {
    char path[4096] = {};
    volatile std::sig_atomic_t set = 0;  // path is complete and the file exists
  };
  Slot slot[Slots];
  // Removes every temporary named: safe in a signal handler.
  void removeAll();
};

// Renders the view into path (".png" or ".pcx" by its ending) through a temporary file beside
// it, renamed when complete; on failure the temporary is removed, any old file kept, and
// the reason returned. When names is given, the temporary is named there while it exists.
bool renderToFile(const RenderView& view, ThreadPool& pool, const std::string& path, std::string& reason,
                  const RenderProgress* progress = nullptr, TemporaryNames* names = nullptr);
// The same on a pool of `threads` made for this picture.
bool renderToFile(const RenderView& view, int threads, const std::string& path, std::string& reason,
                  const RenderProgress* progress = nullptr);
