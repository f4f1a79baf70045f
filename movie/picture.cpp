// PNG reading and writing for the movie's pieces and frames, by libpng.
#include "movie/picture.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/filehead.h"
#include "platform/filewriter.h"
#include "platform/printable.h"

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// libpng reports its faults by a long jump: this frame holds nothing with a destructor.
bool writeRgbPng(png_structp png, png_infop info, AtomicFile& file, int32_t width, int32_t height, int32_t depth,
                 std::vector<png_text>& chunks, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, size_t length) {
        if (!putBytes(*static_cast<AtomicFile*>(png_get_io_ptr(p)), data, length)) png_error(p, "write");
      },
      [](png_structp) {});
  // Pictures of smooth colour: the Paeth filter and a fast level keep a 1080p frame small
  // at a fraction of the default's time.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

namespace {

// What libpng says of a picture it cannot read: kept for the reason, never printed.
void keepPngError(png_structp png, png_const_charp message) {
  auto* said = static_cast<std::string*>(png_get_error_ptr(png));
  if (said != nullptr && said->empty() && message != nullptr) *said = message;
  png_longjmp(png, 1);
}
void ignorePngWarning(png_structp, png_const_charp) {}

// Whether the open file ends as a PNG does, in an empty IEND chunk: a picture cut short
// (a copy that stopped, a full disk on another host) does not.
bool endsAsPng(int fd) {
  static constexpr uint8_t End[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 12) return false;
  uint8_t tail[12];
  return pread(fd, tail, sizeof tail, info.st_size - 12) == 12 && std::memcmp(tail, End, sizeof End) == 0;
}

}  // namespace

bool readPicture(const std::string& path, MoviePicture& picture, std::string& reason, bool pixels) {
  // Opened as every file the user names is: a FIFO or a device in a piece's place is
  // refused at once, never waited for.
  FileHead opened;
  const int fd = openRegularFile(path.c_str(), opened);
  if (fd < 0) {
    reason = opened.outcome == FileHead::NotRegular ? "not a regular file" : std::strerror(opened.error);
    return false;
  }
  if (!pixels && !endsAsPng(fd)) {
    close(fd);
    reason = "cut short: it does not end as a PNG picture does";
    return false;
  }
  const std::unique_ptr<FILE, FileCloser> file(fdopen(fd, "rb"));
  if (!file) {
    reason = std::strerror(errno);
    close(fd);
    return false;
  }
  std::string said;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &said, keepPngError, ignorePngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    reason = "not enough memory";
    return false;
  }
  // libpng reports faults by a long jump; nothing with a destructor is made after this point
  // but the picture's own members and the rows, which stay valid across it.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    reason = "not a PNG picture that can be read";
    if (!said.empty()) reason += " (" + printableText(said) + ")";
    return false;
  }
  png_init_io(png, file.get());
  png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
  png_read_info(png, info);
  picture.width = static_cast<int32_t>(png_get_image_width(png, info));
  picture.height = static_cast<int32_t>(png_get_image_height(png, info));
  png_textp text = nullptr;
  int texts = 0;
  png_get_text(png, info, &text, &texts);
  picture.text.clear();
  for (int i = 0; i < texts; ++i)
    picture.text.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
  if (pixels) {
    png_set_expand(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture.depth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3 * static_cast<size_t>(picture.depth / 8);
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "layout");
    picture.rgb.resize(rowBytes * static_cast<size_t>(picture.height));
    rows.resize(static_cast<size_t>(picture.height));
    for (int32_t r = 0; r < picture.height; ++r)
      rows[static_cast<size_t>(r)] = picture.rgb.data() + static_cast<size_t>(r) * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool writeRgbPicture(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb,
                     const std::vector<std::pair<std::string, std::string>>& text, std::string& reason,
                     int32_t depth) {
  AtomicFile file;
  FileFault fault;
  if (!beginFile(file, path, fault)) {
    reason = fault.reason;
    return false;
  }
  std::string said;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &said, keepPngError, ignorePngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_text> chunks(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(text[i].first.c_str());
    chunks[i].text = const_cast<char*>(text[i].second.c_str());
    chunks[i].text_length = text[i].second.size();
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32_t r = 0; r < height; ++r)
    rows[static_cast<size_t>(r)] = const_cast<uint8_t*>(rgb) + static_cast<size_t>(r) * width * 3 * (depth / 8);
  const bool ok = info != nullptr && writeRgbPng(png, info, file, width, height, depth, chunks, rows);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    reason = file.error != 0 ? std::strerror(file.error) : "the picture could not be encoded";
    dropFile(file);
    return false;
  }
  if (!finishFile(file, fault)) {
    reason = fault.reason;
    return false;
  }
  return true;
}

bool readSmallTextFile(const std::string& path, std::string& text, std::string& reason, size_t most) {
  std::vector<uint8_t> bytes(most + 1);
  const FileHead head = readFileHead(path.c_str(), bytes.data(), bytes.size());
  if (head.outcome == FileHead::NotRegular) {
    reason = "not a regular file";
    return false;
  }
  if (head.outcome == FileHead::CannotOpen || head.outcome == FileHead::CannotRead) {
    reason = std::strerror(head.error);
    return false;
  }
  if (head.size > most) {
    reason = most % (1 << 20) == 0 ? "longer than " + std::to_string(most >> 20) + " MB"
                                   : "longer than " + std::to_string(most) + " bytes";
    return false;
  }
  text.assign(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(head.size));
  return true;
}
