// Reading back the paletted PNG files the program and the tests write.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// A PNG as libpng reads it, without transformations.
struct PngPicture {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;  // the rows, each of libpng's row bytes
};

// The picture in the file; ok is false when it is missing or is no PNG.
PngPicture readPng(const std::string& path);
// A 320x200 paletted PNG of 256 entries turned back into the dump it was drawn from (the
// 8-bit entries narrowed to the 6-bit components they were widened from); empty when the
// file is not such a picture.
std::vector<uint8_t> dumpOfPng(const std::string& path);
