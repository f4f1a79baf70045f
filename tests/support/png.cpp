/*
 * Loads a whole PNG into plain vectors through libpng's one-call reader, then, for pictures of the
 * screen's format, inverts the palette widening to recover the raw dump. dumpOfPng relies on
 * readPng's ok flag before it looks at anything else.
 */
#include "tests/support/png.h"

#include <csetjmp>
#include <cstdio>

#include "platform/png.h"

PngPicture readPng(const std::string& path) {
  PngPicture pic;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return pic;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so a file that is no PNG ends in this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    pic.ok = false;
    return pic;
  }
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  pic.width = png_get_image_width(png, info);
  pic.height = png_get_image_height(png, info);
  pic.bitDepth = png_get_bit_depth(png, info);
  pic.colourType = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count)) pic.palette.assign(colours, colours + count);
  png_bytepp rows = png_get_rows(png, info);
  const png_size_t rowBytes = png_get_rowbytes(png, info);
  for (png_uint_32 y = 0; y < pic.height; ++y)
    pic.pixels.insert(pic.pixels.end(), rows[y], rows[y] + rowBytes);
  // The rows belong to the read structure, which is why they are copied out before it is
  // destroyed.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  pic.ok = true;
  return pic;
}

std::vector<uint8_t> dumpOfPng(const std::string& path) {
  const PngPicture pic = readPng(path);
  if (!pic.ok || pic.width != 320 || pic.height != 200 || pic.bitDepth != 8 ||
      pic.colourType != PNG_COLOR_TYPE_PALETTE || pic.palette.size() != 256 || pic.pixels.size() != 64000)
    return {};
  // Inverse of widenComponent: each 8-bit value it yields maps back to its 0 to 63 source, the
  // others stay -1 and make the picture be refused.
  int narrow[256];
  for (int& n : narrow) n = -1;
  for (int c = 0; c < 64; ++c) narrow[widenComponent(static_cast<uint8_t>(c))] = c;
  std::vector<uint8_t> dump = pic.pixels;
  for (const png_color& e : pic.palette)
    for (const png_byte v : {e.red, e.green, e.blue}) {
      if (narrow[v] < 0) return {};
      dump.push_back(static_cast<uint8_t>(narrow[v]));
    }
  // 64,000 pixels and 256 * 3 components: 64,768 bytes.
  return dump;
}
