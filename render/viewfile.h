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
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/view.h"

// The key of the PNG text chunk that carries a picture's view file.
constexpr char ViewTextKey[] = "Kelp Orbit view";

// The view file carried by a PNG's bytes (the tEXt chunk under ViewTextKey before its first
// IDAT), into text; false when the bytes are not a PNG or carry none.
bool viewTextOfPng(const uint8_t* bytes, size_t size, std::string& text);
// The same for any key's tEXt chunk.
bool textOfPng(const uint8_t* bytes, size_t size, const char* key, std::string& text);
// The view file of the view, every value it holds.
std::string viewFileText(const RenderView& view);
// Reads a view file's text into view, the keys it has replacing those values. False, with
// one line that says what is wrong and where, when the text is not such a file; view is
// then unchanged.
bool readViewFileText(std::string_view text, RenderView& view, std::string& reason);
// The view of a file a user names: a view file (.toml), a PNG that carries its view, or
// else a parameter file (.SET), read without waiting on a FIFO. False and the reason (one
// phrase) when it cannot be read; a view file's keys replace those values of view.
bool readViewSource(const std::string& path, RenderView& view, std::string& reason);
