// The movie's pictures on disk: pieces of the work folder and frames of a PNG sequence, each
// carrying the view it shows in a text chunk, written atomically and read back as RGB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The widest and tallest picture read back: the renderer's widest (a keyframe of the
// widest frame that keyframes make, movie/path.h, is one).
constexpr int32_t MaxPictureSide = 65535;

// A picture read back: RGB of 8 or 16 bits a component (the 16 most significant byte first,
// as PNG stores them), row 0 first, and its text chunks.
struct MoviePicture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 8;
  std::vector<uint8_t> rgb;  // width * height * 3 * depth / 8
  std::vector<std::pair<std::string, std::string>> text;
};

// Reads a PNG of any colour type and depth as RGB with its text, 16 bits a component where
// the file has them and 8 otherwise; with pixels false only
// the size and text, of a file that ends as a PNG does (one cut short is refused). Never
// waits: what is not a regular file is refused. False and the reason otherwise (a side past
// MaxPictureSide too), libpng's own words in it.
bool readPicture(const std::string& path, MoviePicture& picture, std::string& reason, bool pixels = true);
// Writes RGB rows of that depth (8, or 16 most significant byte first) as a PNG with the
// text, atomically (the old file or the new one, never a part); false and the reason otherwise.
bool writeRgbPicture(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb,
                     const std::vector<std::pair<std::string, std::string>>& text, std::string& reason,
                     int32_t depth = 8);
// The whole of a regular file of at most `most` bytes; false and the reason otherwise.
bool readSmallTextFile(const std::string& path, std::string& text, std::string& reason,
                       size_t most = 1 << 20);
