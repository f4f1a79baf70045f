// Picture files: written by the program's one atomic writer; PNG bands compressed on
// whichever thread finished them, PCX lines run-length encoded.
#include "render/picture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>

#include "codec/pcxcodec.h"
#include "gfx/screen.h"
#include "platform/png.h"
#include "render/draw.h"
#include "render/viewfile.h"

namespace {

// --- PNG ---
// Each band is a deflate stream of its own, ended on a byte boundary and not final (the last
// band's is): the streams, one after the other, are one valid zlib stream. A band of these
// pictures is long runs of a few indices, which run-length matching finds at a quarter of
// the default level's cost, for a file no larger (1800x1800 of the start-up view: 7.5 ms
// and 94 kB against 31 ms and 95 kB).
constexpr int PngLevel = 1;
constexpr int PngStrategy = Z_RLE;
constexpr uint8_t PngNoFilter = 0;
constexpr uint8_t PngUpFilter = 2;
constexpr uint8_t ZlibHeader[2] = {0x78, 0x01};  // deflate, 32K window, fastest

class PngSink final : public FrameSink {
 public:
  explicit PngSink(ByteOutput out) : out_(std::move(out)) {}
  ~PngSink() override {
    if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
  }

  bool begin(const FrameInfo& frame) override {
    frame_ = frame;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_ == nullptr) return false;
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) return false;
    const bool paletted = frame.format == PixelFormat::Indexed8;
    png_color colours[256];
    for (int i = 0; paletted && i < 256; ++i) {
      colours[i].red = widenComponent(frame.palette[3 * i]);
      colours[i].green = widenComponent(frame.palette[3 * i + 1]);
      colours[i].blue = widenComponent(frame.palette[3 * i + 2]);
    }
    text_.resize(frame_.text.size());
    for (size_t i = 0; i < text_.size(); ++i) {
      text_[i].compression = PNG_TEXT_COMPRESSION_NONE;
      text_[i].key = frame_.text[i].first.data();
      text_[i].text = frame_.text[i].second.data();
      text_[i].text_length = frame_.text[i].second.size();
    }
    // libpng reports its own faults by a long jump; nothing with a destructor is made here.
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_write_fn(png_, this, pngWrite, pngFlush);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height),
                 frame.format == PixelFormat::Rgb16 ? 16 : 8,
                 paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletted) png_set_PLTE(png_, info_, colours, 256);
    if (!text_.empty()) png_set_text(png_, info_, text_.data(), static_cast<int>(text_.size()));
    png_write_info(png_, info_);
    return ok_;
  }

  void encode(const uint8_t* rows, int32_t firstRow, int32_t count, SinkScratch& scratch,
              std::vector<uint8_t>& out) const override {
    encodeBelow(nullptr, rows, firstRow, count, scratch, out);
  }

  void encodeBelow(const uint8_t* aboveFirst, const uint8_t* rows, int32_t firstRow, int32_t count,
                   SinkScratch& scratch, std::vector<uint8_t>& out) const override {
    // The working room is the thread's own from band to band: a fresh block for every band
    // would come from the system and go back to it, at the cost of page faults on every core.
    std::vector<uint8_t>& filtered = scratch.first;
    std::vector<uint8_t>& compressed = scratch.second;
    // A row's bytes; the Up filter works byte by byte whatever a pixel holds.
    const size_t width = static_cast<size_t>(frame_.width) * bytesPerPixel(frame_.format);
    filtered.resize(static_cast<size_t>(count) * (width + 1));
    // Each row as its difference from the row above (the Up filter): neighbouring rows of
    // these pictures are much alike, and the file comes out a tenth smaller at the same speed.
    // A band's first row too, from the band before's last row: in a wide picture a band is a
    // few rows, and a first row stored as it is would cost most of its bytes. Only the
    // picture's first row, with none above, is stored as it is.
    for (int32_t r = 0; r < count; ++r) {
      uint8_t* line = filtered.data() + static_cast<size_t>(r) * (width + 1);
      const uint8_t* row = rows + static_cast<size_t>(r) * width;
      // The row above by its own pointer: row[x - width] wraps the unsigned index around,
      // which is undefined however the sum comes out.
      const uint8_t* above = r > 0 ? row - width : aboveFirst;
      if (above == nullptr) {
        line[0] = PngNoFilter;
        std::memcpy(line + 1, row, width);
        continue;
      }
      line[0] = PngUpFilter;
      for (size_t x = 0; x < width; ++x) line[1 + x] = static_cast<uint8_t>(row[x] - above[x]);
    }
    const bool last = firstRow + count == frame_.height;
    z_stream z{};
    // zlib's state comes from malloc; where none can be had the band cannot be made, and
    // the picture fails for want of memory rather than carrying a band of garbage.
    if (deflateInit2(&z, PngLevel, Z_DEFLATED, -15, 9, PngStrategy) != Z_OK) throw std::bad_alloc();
    // The band's Adler-32 leads the output, for the writer to join in order.
    const uLong adler = adler32(1, filtered.data(), static_cast<uInt>(filtered.size()));
    compressed.resize(4 + deflateBound(&z, filtered.size()) + 16);
    for (int i = 0; i < 4; ++i) compressed[i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = compressed.data() + 4;
    z.avail_out = static_cast<uInt>(compressed.size() - 4);
    const int done = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    if (done != (last ? Z_STREAM_END : Z_OK)) throw std::bad_alloc();
    out.assign(compressed.begin(), compressed.end() - z.avail_out);
  }

  bool write(const std::vector<uint8_t>& band, int32_t firstRow, int32_t count) override {
    const uLong adler = (uLong{band[0]} << 24) | (uLong{band[1]} << 16) | (uLong{band[2]} << 8) | band[3];
    const auto rawLength =
        static_cast<z_off_t>(count) * (static_cast<z_off_t>(frame_.width * bytesPerPixel(frame_.format)) + 1);
    adler_ = firstRow == 0 ? adler : adler32_combine(adler_, adler, rawLength);
    const bool first = firstRow == 0;
    const bool last = firstRow + count == frame_.height;
    uint8_t trailer[4];
    for (int i = 0; i < 4; ++i) trailer[i] = static_cast<uint8_t>(adler_ >> (24 - 8 * i));
    const size_t length = (first ? 2 : 0) + (band.size() - 4) + (last ? 4 : 0);
    if (setjmp(png_jmpbuf(png_))) return false;
    png_write_chunk_start(png_, reinterpret_cast<png_const_bytep>("IDAT"), static_cast<png_uint_32>(length));
    if (first) png_write_chunk_data(png_, ZlibHeader, 2);
    png_write_chunk_data(png_, band.data() + 4, band.size() - 4);
    if (last) png_write_chunk_data(png_, trailer, 4);
    png_write_chunk_end(png_);
    if (last) png_write_chunk(png_, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    return ok_;
  }

  bool end() override {
    passGathered();
    return ok_;
  }

 private:
  // libpng's writes go through here, so that a full disk is a flag, never a long jump.
  // It hands over a chunk in pieces of a few bytes (the palette a colour at a time), and
  // each piece passed on is a system call: they are gathered first, and a band's data,
  // larger than the gathering, goes on as it is.
  static void pngWrite(png_structp png, png_bytep data, size_t length) {
    auto* self = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!self->ok_ || length == 0) return;
    if (self->gathered_.size() + length > GatherBytes) self->passGathered();
    if (length >= GatherBytes)
      self->ok_ = self->ok_ && self->out_(data, length);
    else
      self->gathered_.insert(self->gathered_.end(), data, data + length);
  }
  static void pngFlush(png_structp png) { static_cast<PngSink*>(png_get_io_ptr(png))->passGathered(); }
  void passGathered() {
    if (ok_ && !gathered_.empty()) ok_ = out_(gathered_.data(), gathered_.size());
    gathered_.clear();
  }

  static constexpr size_t GatherBytes = size_t{1} << 16;
  std::vector<uint8_t> gathered_;  // written by libpng, not yet passed on

  ByteOutput out_;
  FrameInfo frame_;
  std::vector<png_text> text_;  // frame_.text as libpng takes it
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  uLong adler_ = 1;  // of every filtered byte so far, in order
  bool ok_ = true;
};

// --- PCX ---
constexpr uint8_t PcxPaletteMarker = 12;

int32_t pcxLineBytes(int32_t width) { return width + (width & 1); }

class PcxSink final : public FrameSink {
 public:
  explicit PcxSink(ByteOutput out) : out_(std::move(out)) {}

  bool begin(const FrameInfo& frame) override {
    frame_ = frame;
    uint8_t header[128];
    std::memcpy(header, PcxHeaderTemplate, sizeof header);
    auto word = [&](int at, int32_t value) {
      header[at] = static_cast<uint8_t>(value & 0xFF);
      header[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    word(4, 0);  // Xmin: the whole line is picture
    word(6, 0);
    word(8, frame.width - 1);
    word(10, frame.height - 1);
    word(66, pcxLineBytes(frame.width));
    return out_(header, sizeof header);
  }

  void encode(const uint8_t* rows, int32_t, int32_t count, SinkScratch& scratch,
              std::vector<uint8_t>& out) const override {
    std::vector<uint8_t>& line = scratch.first;
    std::vector<uint8_t>& encoded = scratch.second;
    const size_t width = static_cast<size_t>(frame_.width);
    const auto lineBytes = static_cast<size_t>(pcxLineBytes(frame_.width));
    line.assign(lineBytes, 0);  // an odd width's pad byte stays 0
    // Every colour is below 192, so a line never encodes longer than itself.
    encoded.resize(static_cast<size_t>(count) * lineBytes);
    size_t used = 0;
    for (int32_t r = 0; r < count; ++r) {
      std::memcpy(line.data(), rows + static_cast<size_t>(r) * width, width);
      // Runs end with the line, as readers of the format expect.
      used += encodePcxRle(line.data(), static_cast<uint16_t>(lineBytes), encoded.data() + used);
    }
    out.assign(encoded.begin(), encoded.begin() + static_cast<long>(used));
  }

  bool write(const std::vector<uint8_t>& band, int32_t, int32_t) override {
    return band.empty() || out_(band.data(), band.size());
  }

  bool end() override {
    const std::array<uint8_t, 768> palette = pcxPaletteOf(frame_.palette);
    return out_(&PcxPaletteMarker, 1) && out_(palette.data(), palette.size());
  }

 private:
  ByteOutput out_;
  FrameInfo frame_;
};

// --- NumPy ---
class NpySink final : public FrameSink {
 public:
  explicit NpySink(ByteOutput out) : out_(std::move(out)) {}

  bool begin(const FrameInfo& frame) override {
    width_ = static_cast<size_t>(frame.width);
    std::string dict = "{'descr': '<u4', 'fortran_order': False, 'shape': (" + std::to_string(frame.height) +
                       ", " + std::to_string(frame.width) + "), }";
    // The header is padded with spaces to a multiple of 64 bytes and ends in a newline.
    const size_t total = (10 + dict.size() + 1 + 63) / 64 * 64;
    dict.append(total - 10 - dict.size() - 1, ' ');
    dict += '\n';
    std::string head("\x93NUMPY\x01\x00", 8);
    head += static_cast<char>(dict.size() & 0xFF);
    head += static_cast<char>(dict.size() >> 8);
    head += dict;
    return out_(head.data(), head.size());
  }
  void encode(const uint8_t* rows, int32_t, int32_t count, SinkScratch&,
              std::vector<uint8_t>& out) const override {
    out.assign(rows, rows + static_cast<size_t>(count) * width_ * 4);
  }
  bool write(const std::vector<uint8_t>& band, int32_t, int32_t) override {
    return band.empty() || out_(band.data(), band.size());
  }
  bool end() override { return true; }

 private:
  ByteOutput out_;
  size_t width_ = 0;
};

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

}  // namespace

std::unique_ptr<FrameSink> makePngSink(ByteOutput out) { return std::make_unique<PngSink>(std::move(out)); }
std::unique_ptr<FrameSink> makePcxSink(ByteOutput out) { return std::make_unique<PcxSink>(std::move(out)); }
std::unique_ptr<FrameSink> makeNpySink(ByteOutput out) { return std::make_unique<NpySink>(std::move(out)); }

PictureType pictureTypeOf(const std::string& path) {
  if (endsWith(path, ".png")) return PictureType::Png;
  if (endsWith(path, ".pcx")) return PictureType::Pcx;
  if (endsWith(path, ".npy")) return PictureType::Npy;
  return PictureType::Unknown;
}

bool renderToFile(const RenderView& view, int threads, const std::string& path, std::string& reason,
                  const RenderProgress* progress) {
  ThreadPool pool(std::max(threads, 1));
  return renderToFile(view, pool, path, reason, progress);
}

bool renderToFile(const RenderView& view, ThreadPool& pool, const std::string& path, std::string& reason,
                  const RenderProgress* progress, const ColourOptions& colours) {
  const PictureType type = pictureTypeOf(path);
  if (type == PictureType::Unknown) {
    reason = "the picture's name must end in .png, .pcx or .npy";
    return false;
  }
  // What the name stands for is looked at before the picture is made, not after.
  AtomicFile file;
  FileFault fault;
  if (!beginFile(file, path, fault)) {
    reason = fault.reason;
    return false;
  }
  if (!renderIntoFile(view, pool, type, file, reason, progress, colours)) return false;
  if (!finishFile(file, fault)) {
    reason = fault.reason;
    return false;
  }
  return true;
}

std::vector<std::pair<std::string, std::string>> pictureTextOf(const RenderView& view, const ColourOptions& colours) {
  std::vector<std::pair<std::string, std::string>> text;
  text.emplace_back(ViewTextKey, viewFileText(view));
  text.emplace_back(ColouringTextKey, optionsText(colours));
  if (colours.kind != ColouringKind::Bands) text.emplace_back(PaletteTextKey, gradientText(colours.gradient));
  return text;
}

bool renderIntoFile(const RenderView& view, ThreadPool& pool, PictureType type, AtomicFile& file,
                    std::string& reason, const RenderProgress* progress, const ColourOptions& colours) {
  if (type == PictureType::Pcx && view.width > MaxPcxWidth) {
    reason = "a PCX picture is at most " + std::to_string(MaxPcxWidth) + " pixels wide";
    dropFile(file);
    return false;
  }
  bool ok = false;
  bool orbit = false;  // while the kernel is made: the deep path's reference orbit, its steps
  try {
    ByteOutput out = [&file](const void* data, size_t length) { return putBytes(file, data, length); };
    const std::unique_ptr<FrameSink> sink = type == PictureType::Png   ? makePngSink(out)
                                            : type == PictureType::Pcx ? makePcxSink(out)
                                                                       : makeNpySink(out);
    const bool paletted = isPaletted(colours);
    if (!paletted && type != PictureType::Png) {
      reason = "only a PNG picture holds true colour";
      dropFile(file);
      return false;
    }
    const KernelWants wants = type == PictureType::Npy ? KernelWants{} : wantsOf(colours);
    orbit = true;
    const std::unique_ptr<Kernel> kernel = kernelFor(view, progress, wants);
    orbit = false;
    ColourOptions used = colours;
    if (used.autoScale && type == PictureType::Png && used.kind != ColouringKind::Bands) {
      // The scale comes from the picture's own values: a few of its rows drawn first.
      constexpr size_t FittedPixels = size_t{1} << 16;
      const SampledRows rows = sampleRows(*kernel, view.width, view.height, pool, FittedPixels);
      fitPaletteScale(rows.counts.data(), rows.smooth.data(), rows.counts.size(), view.limit, used);
    }
    if (progress != nullptr && progress->colouredBy) progress->colouredBy(used);
    const BandsColouring bands(view.limit);
    const CountsColouring counts;
    const std::unique_ptr<Colouring> trueColour = paletted ? nullptr : makeTrueColouring(used, view.limit);
    const Colouring& colouring = type == PictureType::Npy ? static_cast<const Colouring&>(counts)
                                 : paletted               ? static_cast<const Colouring&>(bands)
                                                          : *trueColour;
    FrameInfo frame = bandsFrameOf(view);
    frame.format = colouring.format();
    // Every picture is its own recipe: its view, to the last digit, its colours and the
    // program that drew it ride along.
    frame.text = pictureTextOf(view, used);
    frame.text.emplace_back("Software", std::string("kelp-orbit-render ") + KELP_VERSION);
    ok = renderFrame(*kernel, colouring, frame, *sink, pool, progress);
    if (!ok) reason = file.error != 0 ? std::strerror(file.error) : "the picture could not be encoded";
  } catch (const std::bad_alloc&) {
    // The orbit grows with the limit, not with the picture's size or threads.
    reason = orbit ? "not enough memory for the reference orbit of up to " + std::to_string(view.limit) +
                         " iterations (the limit); a lower --limit needs less"
                   : "not enough memory for a picture of that size on that many threads";
  }
  if (!ok) dropFile(file);
  return ok;
}
