// Picture files: PNG and PCX sinks, and a view rendered into a named file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/filewriter.h"
#include "render/pipeline.h"

// A PCX line holds its width rounded up to even, which 16 bits must hold.
constexpr int32_t MaxPcxWidth = 65534;

enum class PictureType { Png, Pcx, Npy, Unknown };
// The type a file name asks for by its ending, in any case.
PictureType pictureTypeOf(const std::string& path);

// A PNG of the frame: IHDR, PLTE, its text as tEXt chunks, each band a deflate stream of its own.
std::unique_ptr<FrameSink> makePngSink(ByteOutput out);
// A 256-colour PCX of the frame, its palette at the end.
std::unique_ptr<FrameSink> makePcxSink(ByteOutput out);
// The counts of a Count32 frame as NumPy's format 1.0: uint32, shape (height, width), rows
// top first, readable by numpy.load.
std::unique_ptr<FrameSink> makeNpySink(ByteOutput out);

// Renders the view into path (".png", ".pcx" or, for the counts, ".npy" by its ending) through the program's atomic
// writer (platform/filewriter.h): the picture has no name until it is complete, so nothing
// is left by a failure or a signal, and any old file is kept until then. A path that
// stands for what cannot be replaced (a directory, a FIFO, a device, a file the user may
// not write) is refused before anything is drawn. False and the reason otherwise.
// colours other than the default (the program's bands, paletted) make an RGB PNG.
bool renderToFile(const RenderView& view, ThreadPool& pool, const std::string& path, std::string& reason,
                  const RenderProgress* progress = nullptr, const ColourOptions& colours = {});
// The same on a pool of `threads` made for this picture.
bool renderToFile(const RenderView& view, int threads, const std::string& path, std::string& reason,
                  const RenderProgress* progress = nullptr);
// Renders the view as a picture of that type into a file begun by the caller, who names it
// (finishFile or finishFileAsNew); on failure the file is dropped and the reason given.
bool renderIntoFile(const RenderView& view, ThreadPool& pool, PictureType type, AtomicFile& file,
                    std::string& reason, const RenderProgress* progress = nullptr,
                    const ColourOptions& colours = {});
// The keys of the PNG text chunks that hold the colouring's options (as the command line
// gives them) and, for a gradient, its stops (as a gradient file holds them).
constexpr char ColouringTextKey[] = "Kelp Orbit colouring";
constexpr char PaletteTextKey[] = "Kelp Orbit palette";
// The text chunks a PNG of the view in these colours carries beside the program's name, in
// order: its view file, its colouring's options and, for a gradient, its stops.
std::vector<std::pair<std::string, std::string>> pictureTextOf(const RenderView& view,
                                                               const ColourOptions& colours);
