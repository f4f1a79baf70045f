// Paletted PNG and binary PPM pictures of the screen.
#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {
constexpr int Width = 320;
constexpr int Height = 200;

struct Picture {
  const uint8_t* indices;
  int width, height;
  const uint8_t* palette6bit;
};

// libpng reports a failure by longjmp; everything it needs is set up before the setjmp,
// so nothing with a destructor lies between the two.
bool writePngStream(FILE* file, const Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = widenComponent(picture.palette6bit[3 * i]);
    colours[i].green = widenComponent(picture.palette6bit[3 * i + 1]);
    colours[i].blue = widenComponent(picture.palette6bit[3 * i + 2]);
  }
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y)
    rows[y] = const_cast<png_bytep>(picture.indices + static_cast<size_t>(y) * picture.width);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writePpmStream(FILE* file, const Picture& picture) {
  const uint8_t* indices = picture.indices;
  const uint8_t* palette6bit = picture.palette6bit;
  if (std::fprintf(file, "P6\n%d %d\n255\n", Width, Height) < 0) return false;
  uint8_t row[Width * 3];
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const uint8_t* entry = palette6bit + 3 * indices[y * Width + x];
      for (int c = 0; c < 3; ++c) row[3 * x + c] = widenComponent(entry[c]);
    }
    if (std::fwrite(row, 1, sizeof row, file) != sizeof row) return false;
  }
  return true;
}

// Opens, writes and closes; a file that could not be completed is removed.
bool writeFile(const char* path, bool (*writer)(FILE*, const Picture&), const Picture& picture) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool ok = writer(file, picture);
  ok = std::fflush(file) == 0 && ok;
  ok = std::ferror(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path);
  return ok;
}
}  // namespace

bool writePalettedPng(const char* path, const uint8_t* indices, const uint8_t* palette6bit) {
  return writeFile(path, writePngStream, Picture{indices, Width, Height, palette6bit});
}

bool writePalettedPngOfSize(const char* path, int width, int height, const uint8_t* indices,
                            const uint8_t* palette6bit) {
  return writeFile(path, writePngStream, Picture{indices, width, height, palette6bit});
}

bool writePpm(const char* path, const uint8_t* indices, const uint8_t* palette6bit) {
  return writeFile(path, writePpmStream, Picture{indices, Width, Height, palette6bit});
}
