// Paletted PNG and binary PPM pictures of the screen.
#include "platform/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/filewriter.h"

namespace {
// Turns colour indices and a 6-bit palette into PNG or PPM bytes in memory. The public functions
// pack their arguments into a Picture and hand it to an encoder; those that take a path go through
// writeFile, which touches the disk only after encoding has succeeded. For PNG, libpng sends its
// output through appendBytes into the caller's vector.
constexpr int Width = 320;
constexpr int Height = 200;

// Holds borrowed pointers only, so pixels, palette and strings must outlive the encoding call;
// text must be set whenever key is.
struct Picture {
  const uint8_t* indices;
  int width, height;
  const uint8_t* palette6bit;
  const std::string* key = nullptr;  // a text chunk when given
  const std::string* text = nullptr;
};

// The io pointer is the vector that encodePng registers, so each piece libpng emits lands at its
// end.
void appendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Memory needs no flushing, but with a null callback libpng would fall back to its own, which
// expects a FILE.
void flushNothing(png_structp) {}

// libpng reports a failure by longjmp; everything it needs is set up before the setjmp,
// so nothing with a destructor lies between the two.
bool encodePng(std::vector<uint8_t>& out, const Picture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    // A component of 32 becomes (32 * 259 + 33) >> 6 = 130.
    colours[i].red = widenComponent(picture.palette6bit[3 * i]);
    colours[i].green = widenComponent(picture.palette6bit[3 * i + 1]);
    colours[i].blue = widenComponent(picture.palette6bit[3 * i + 2]);
  }
  png_text chunk{};
  if (picture.key != nullptr) {
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = const_cast<char*>(picture.key->c_str());
    chunk.text = const_cast<char*>(picture.text->c_str());
    chunk.text_length = picture.text->size();
  }
  // libpng wants one pointer per row, and they point into the caller's pixels without a copy: at
  // width 320, row 2 starts at index 640.
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y)
    rows[y] = const_cast<png_bytep>(picture.indices + static_cast<size_t>(y) * picture.width);
  // A libpng error in any call below comes back here with a nonzero value. Bytes already appended
  // stay in out, so the result decides whether they count.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  // Text set before png_write_info goes out ahead of the pixels.
  if (picture.key != nullptr) png_set_text(png, info, &chunk, 1);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Goes by Width and Height instead of the picture's own size, which writePpm sets to the same
// values. The result is a 15-byte header and 192000 colour bytes.
bool encodePpm(std::vector<uint8_t>& out, const Picture& picture) {
  const uint8_t* indices = picture.indices;
  const uint8_t* palette6bit = picture.palette6bit;
  char header[32];
  const int length = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", Width, Height);
  out.assign(header, header + length);
  for (int i = 0; i < Width * Height; ++i) {
    // Three bytes an entry: index 5 reads palette bytes 15 to 17.
    const uint8_t* entry = palette6bit + 3 * indices[i];
    for (int c = 0; c < 3; ++c) out.push_back(widenComponent(entry[c]));
  }
  return true;
}

// Encodes, then writes all or nothing; errno says why when it could not be written.
bool writeFile(const char* path, bool (*encode)(std::vector<uint8_t>&, const Picture&), const Picture& picture) {
  std::vector<uint8_t> bytes;
  if (!encode(bytes, picture)) return false;
  FileFault fault;
  if (writeFileAtomically(path, bytes.data(), bytes.size(), fault)) return true;
  errno = fault.error;
  return false;
}
}  // namespace

bool palettedPngBytes(int width, int height, const uint8_t* indices, const uint8_t* palette6bit,
                      std::vector<uint8_t>& out) {
  out.clear();
  return encodePng(out, Picture{indices, width, height, palette6bit});
}

bool palettedPngBytes(int width, int height, const uint8_t* indices, const uint8_t* palette6bit,
                      const std::string& key, const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  return encodePng(out, Picture{indices, width, height, palette6bit, &key, &text});
}

bool writePalettedPng(const char* path, const uint8_t* indices, const uint8_t* palette6bit) {
  return writeFile(path, encodePng, Picture{indices, Width, Height, palette6bit});
}

bool writePalettedPngOfSize(const char* path, int width, int height, const uint8_t* indices,
                            const uint8_t* palette6bit) {
  return writeFile(path, encodePng, Picture{indices, width, height, palette6bit});
}

bool writePpm(const char* path, const uint8_t* indices, const uint8_t* palette6bit) {
  return writeFile(path, encodePpm, Picture{indices, Width, Height, palette6bit});
}
