// View files: a view as TOML text, every number as the decimal it was given, so that a
// view saved and read back is the same view to the last digit at any depth. The same text
// travels inside every PNG the renderer writes.
//
//   # Kelp Orbit view
//   centre = ["-0.743643887037158704752191506114774", "0.131825904205311970493132056385139"]
//   zoom = "1e20"
//   limit = "20000"
//   size = ["960", "540"]
//   formula = "burning-ship"         # what is iterated (render/formula.h); absent: mandelbrot
//   stretch = ["2", "45"]            # A times along 45 degrees from down; absent: none
//   rotate = "90"                    # degrees counter-clockwise; absent: unturned
//   julia = ["-0.8", "0.156"]        # a Julia picture of this constant; absent: Mandelbrot
//   reference = { point = ["0", "1"], bits = "1100" }  # a deep picture's reference orbit
//
// The reference, absent for the centre's own at the bits the depth needs, names the point
// and precision of a deep picture's reference orbit (a movie's frames share the one at the
// deepest point): the same view drawn from another reference differs in the last bits of a
// few pixels, and the reference makes the picture the very one drawn before.
//
// Every key may be left out (the view read into keeps its value); limit and size may also be
// plain integers. Nothing else is accepted: an unknown key is an error, not ignored.
//
// A view file may also carry the picture's colours, the renderer's colour options by their
// names, each optional (a table with none of them is the program's bands):
//
//   [colours]
//   colouring = "smooth"          # bands, smooth or distance
//   palette = "ember"             # a built-in gradient's name, or a gradient or .map file's
//   stops = ["0 #000000", "0.5 #FF8000"]  # the gradient itself, which then stands for palette
//   palette-offset = "0.25"
//   palette-scale = "log:40"      # S, log:S, or auto (fitted to the picture's counts)
//   interior = "#000000"
//   samples = "3"
//   depth = "8"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/filehead.h"
#include "render/colouring.h"
#include "render/view.h"

// The key of the PNG text chunk that carries a picture's view file.
constexpr char ViewTextKey[] = "Kelp Orbit view";

// The view file carried by a PNG's bytes (the tEXt chunk under ViewTextKey before its first
// IDAT), into text; false when the bytes are not a PNG or carry none.
bool viewTextOfPng(const uint8_t* bytes, size_t size, std::string& text);
// The same for any key's tEXt chunk.
bool textOfPng(const uint8_t* bytes, size_t size, const char* key, std::string& text);
// A view file's colours: each colour option as the command line spells its value, "" where
// the table leaves it out.
struct ViewColours {
  std::string colouring, palette, paletteOffset, paletteScale, interior, samples, depth;
  std::string stops;  // the gradient as a gradient file's text; "" when the table has none
  bool empty() const { return *this == ViewColours{}; }
  bool operator==(const ViewColours&) const = default;
};
// The colours of these options, every value to its last digit; none for the program's
// bands (a view file without colours is drawn in them). The gradient's stops are given
// unless it is the built-in one of its name; a fitted scale is written "auto", and its
// offset left out unless it was given (offsetGiven).
ViewColours viewColoursOf(const ColourOptions& options);

// The view file of the view, every value it holds.
std::string viewFileText(const RenderView& view);
// The same with a [colours] table, when colours has any.
std::string viewFileText(const RenderView& view, const ViewColours& colours);
// Reads a view file's text into view, the keys it has replacing those values. False, with
// one line that says what is wrong and where, when the text is not such a file; view is
// then unchanged.
bool readViewFileText(std::string_view text, RenderView& view, std::string& reason);
// How much of a PNG is read for its text chunks: more than all the renderer writes into one
// (a view of a million digits, a gradient of 100,000 stops), so that every picture it drew
// reads back whatever its texts.
constexpr size_t MaxPictureTextBytes = size_t{16} << 20;
// The first bytes of a file a user names, read without waiting on a FIFO: up to 1 MB, or up
// to MaxPictureTextBytes of a PNG. bytes holds what was read.
FileHead readSourceHead(const std::string& path, std::vector<uint8_t>& bytes);
// The same, the [colours] table's values (each checked as the command line checks it) into
// colours, which is left as it was where the table leaves a value out.
bool readViewFileText(std::string_view text, RenderView& view, ViewColours& colours, std::string& reason);
// The view of a file a user names: a view file (.toml), a PNG that carries its view, or
// else a parameter file (.SET), read without waiting on a FIFO. False and the reason (one
// phrase) when it cannot be read; a view file's keys replace those values of view.
bool readViewSource(const std::string& path, RenderView& view, std::string& reason);
// The same, a view file's colours into colours (a PNG's and a parameter file's leave it).
bool readViewSource(const std::string& path, RenderView& view, ViewColours& colours, std::string& reason);

// The most numbered view files a folder holds: VIEW0001.toml to VIEW9999.toml.
constexpr int MaxNumberedViews = 9999;
// Writes the view and its colours to the first free VIEWnnnn.toml in folder ("" the working
// one), through the atomic writer, the name claimed only when the file is complete; the
// name (as a path) in nameOrReason, or else why not (one phrase).
bool writeNumberedViewFile(const std::string& folder, const RenderView& view, const ColourOptions& colours,
                           std::string& nameOrReason);
