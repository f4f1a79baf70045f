// Video by libavformat and libavcodec, its colour conversion by libswscale; pictures by the
// movie's PNG writer.
#include "movie/encode.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "movie/picture.h"
#include "platform/filewriter.h"
#include "platform/printable.h"
#include "render/viewfile.h"

namespace {

constexpr std::array<const char*, 9> Presets = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                                "medium",    "slow",      "slower",   "veryslow"};

bool endsWithNoCase(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

std::string avReason(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

// What FFmpeg's libraries say of a writer's codec or muxer: the first error kept for the
// writer's reason (where "Generic error in an external library" alone says nothing). The
// encoder's threads may say it, hence the lock.
struct LibrarySaid {
  std::mutex lock;
  std::string first;
  void keep(const char* text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    const std::lock_guard<std::mutex> held(lock);
    if (first.empty() && !line.empty()) first = printableText(line);
  }
  std::string with(const std::string& reason) {
    const std::lock_guard<std::mutex> held(lock);
    return first.empty() ? reason : reason + " (" + first + ")";
  }
};

// Nothing of the libraries reaches the terminal: an error of a writer's contexts goes to its
// LibrarySaid (their opaque), the rest nowhere.
void keepLibraryLine(void* object, int level, const char* format, va_list arguments) {
  if (level > AV_LOG_ERROR || object == nullptr) return;
  const AVClass* kind = *static_cast<const AVClass* const*>(object);
  void* said = nullptr;
  if (kind == avcodec_get_class()) said = static_cast<AVCodecContext*>(object)->opaque;
  if (kind == avformat_get_class()) said = static_cast<AVFormatContext*>(object)->opaque;
  if (said == nullptr) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  static_cast<LibrarySaid*>(said)->keep(text);
}

// A frame's name in a folder of frames.
std::string frameName(int32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.png", number);
  return name;
}

bool hasVideoEnding(const std::string& path) {
  return endsWithNoCase(path, ".mp4") || endsWithNoCase(path, ".webm") || endsWithNoCase(path, ".mkv");
}

// The folder a movie's frames may go into: a name that does not end as a video's, and a
// folder that is new (older empty), empty, or holds only a movie's frames, whose numbers go
// to older; false and the reason otherwise.
bool pictureFolderOf(const std::string& path, std::string& folder, std::vector<int32_t>& older,
                     std::string& reason) {
  folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (hasVideoEnding(folder)) {
    reason = "a folder of frames, not a movie: a folder's name may not end in .mp4, .webm or .mkv";
    return false;
  }
  older.clear();
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    if (errno == ENOENT) return true;
    reason = std::strerror(errno);
    return false;
  }
  std::string stranger;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // A frame of a movie: a number of six digits, and a PNG that carries its view.
    bool frame = name.size() == 10 && name.ends_with(".png") &&
                 name.find_first_not_of("0123456789") == name.size() - 4;
    MoviePicture head;
    std::string why;
    frame = frame && readPicture(folder + "/" + name, head, why, false);
    bool viewed = false;
    for (const auto& [key, text] : head.text) viewed = viewed || key == ViewTextKey;
    if (frame && viewed) {
      older.push_back(static_cast<int32_t>(std::strtol(name.c_str(), nullptr, 10)));
    } else if (stranger.empty() || name < stranger) {
      stranger = name;
    }
  }
  closedir(listing);
  if (!stranger.empty()) {
    reason = "a folder that holds more than a movie's frames (" + printableText(stranger) +
             "); the frames go into a new or empty folder, or one of frames only";
    return false;
  }
  return true;
}

class VideoWriter final : public MovieWriter {
 public:
  ~VideoWriter() override {
    sws_freeContext(scale_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    closeOutput();
    avformat_free_context(format_);
  }

  bool open(const std::string& path, MovieFormat kind, int32_t width, int32_t height, int32_t fps,
            const EncodeOptions& options, std::string& reason) {
    const char* muxer = kind == MovieFormat::Mp4 ? "mp4" : kind == MovieFormat::WebM ? "webm" : "matroska";
    const char* encoder = kind == MovieFormat::Mp4 ? "libx264" : kind == MovieFormat::WebM ? "libvpx-vp9" : "ffv1";
    // Through the program's atomic writer: the movie has no name until it is complete, so a
    // kill leaves nothing. MP4's faststart reads the file back by its name: the descriptor's.
    FileFault fault;
    if (!beginFile(file_, path, fault)) return reason = fault.reason, false;
    const std::string name = "/proc/self/fd/" + std::to_string(file_.fd);
    int e = avformat_alloc_output_context2(&format_, nullptr, muxer, name.c_str());
    if (e < 0) return reason = said_.with(avReason(e)), false;
    format_->opaque = &said_;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (codec == nullptr) return reason = std::string("FFmpeg's libraries here have no ") + encoder, false;
    AVStream* stream = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (stream == nullptr || codec_ == nullptr || frame_ == nullptr || packet_ == nullptr)
      return reason = "not enough memory", false;
    codec_->opaque = &said_;
    codec_->width = width;
    codec_->height = height;
    codec_->time_base = AVRational{1, fps};
    codec_->framerate = AVRational{fps, 1};
    codec_->thread_count = options.threads;
    // Lossless RGB keeps every pixel for checking, 16 bits a component as packed RGB (which
    // this FFV1 takes as it is); the others are the 4:2:0 that players take.
    const bool deep = options.depth == 16;
    codec_->pix_fmt = kind != MovieFormat::Mkv ? AV_PIX_FMT_YUV420P : deep ? AV_PIX_FMT_RGB48LE : AV_PIX_FMT_BGR0;
    if (deep) codec_->bits_per_raw_sample = 16;
    codec_->gop_size = kind == MovieFormat::Mkv ? 1 : 10 * fps;
    if (kind != MovieFormat::Mkv) {
      // Full-scale BT.709, said in the stream, as HD players expect.
      codec_->colorspace = AVCOL_SPC_BT709;
      codec_->color_primaries = AVCOL_PRI_BT709;
      codec_->color_trc = AVCOL_TRC_BT709;
      codec_->color_range = AVCOL_RANGE_MPEG;
    }
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* settings = nullptr;
    if (kind == MovieFormat::Mp4) {
      // veryfast by default: at 1080p it encodes about twice as fast as x264's own medium (31
      // against 14 frames a second on a loaded 15-core machine), which keeps the encoder well
      // below a tenth of a deep movie's time; at crf 18 the difference is in the file's size.
      av_dict_set(&settings, "preset", options.preset.empty() ? "veryfast" : options.preset.c_str(), 0);
      av_dict_set_int(&settings, "crf", options.crf >= 0 ? options.crf : 18, 0);
    } else if (kind == MovieFormat::WebM) {
      int cpuUsed = 6;  // veryfast, as H.264's default
      for (size_t i = 0; i < Presets.size(); ++i)
        if (options.preset == Presets[i]) cpuUsed = static_cast<int>(8 - i);
      av_dict_set_int(&settings, "crf", options.crf >= 0 ? options.crf : 31, 0);
      av_dict_set(&settings, "b", "0", 0);
      av_dict_set_int(&settings, "cpu-used", cpuUsed, 0);
      av_dict_set(&settings, "row-mt", "1", 0);
      av_dict_set(&settings, "deadline", "good", 0);
    } else {
      av_dict_set(&settings, "level", "3", 0);
      av_dict_set(&settings, "slicecrc", "1", 0);
    }
    e = avcodec_open2(codec_, codec, &settings);
    av_dict_free(&settings);
    if (e < 0) return reason = std::string(encoder) + ": " + said_.with(avReason(e)), false;
    e = avcodec_parameters_from_context(stream->codecpar, codec_);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    stream->time_base = codec_->time_base;
    stream->avg_frame_rate = codec_->framerate;
    stream_ = stream;
    if (!options.comment.empty()) av_dict_set(&format_->metadata, "comment", options.comment.c_str(), 0);
    constexpr int BufferBytes = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
    format_->pb = buffer != nullptr
                      ? avio_alloc_context(buffer, BufferBytes, 1, &file_, nullptr, writeOut, seekOut)
                      : nullptr;
    if (format_->pb == nullptr) return av_free(buffer), reason = "not enough memory", false;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* mux = nullptr;
    if (kind == MovieFormat::Mp4) av_dict_set(&mux, "movflags", "+faststart", 0);
    e = avformat_write_header(format_, &mux);
    av_dict_free(&mux);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    frame_->format = codec_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    e = av_frame_get_buffer(frame_, 0);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    scale_ = sws_getContext(width, height, deep ? AV_PIX_FMT_RGB48BE : AV_PIX_FMT_RGB24, width, height, codec_->pix_fmt,
                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (scale_ == nullptr) return reason = "no colour conversion to the codec's pixels", false;
    if (kind != MovieFormat::Mkv) {
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      sws_setColorspaceDetails(scale_, sws_getCoefficients(SWS_CS_DEFAULT), 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    width_ = width;
    bytesAPixel_ = deep ? 6 : 3;
    return true;
  }

  bool add(const uint8_t* rgb, const std::string&, std::string& reason) override {
    int e = av_frame_make_writable(frame_);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    const uint8_t* planes[1] = {rgb};
    const int strides[1] = {width_ * bytesAPixel_};
    sws_scale(scale_, planes, strides, 0, codec_->height, frame_->data, frame_->linesize);
    frame_->pts = next_++;
    return send(frame_, reason);
  }

  bool finish(std::string& reason) override {
    if (!send(nullptr, reason)) return false;
    const int e = av_write_trailer(format_);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    avio_flush(format_->pb);
    if (format_->pb->error < 0) return reason = said_.with(avReason(format_->pb->error)), false;
    closeOutput();
    FileFault fault;
    if (!finishFile(file_, fault)) return reason = fault.reason, false;
    return true;
  }

  void drop() {
    closeOutput();
    dropFile(file_);
  }

 private:
  // The bytes' type as this FFmpeg's avio_alloc_context takes them.
#if LIBAVFORMAT_VERSION_MAJOR < 61
  using OutBytes = uint8_t*;
#else
  using OutBytes = const uint8_t*;
#endif
  static int writeOut(void* opaque, OutBytes bytes, int size) {
    auto& file = *static_cast<AtomicFile*>(opaque);
    return putBytes(file, bytes, static_cast<size_t>(size)) ? size : AVERROR(file.error);
  }
  static int64_t seekOut(void* opaque, int64_t offset, int whence) {
    const int fd = static_cast<AtomicFile*>(opaque)->fd;
    if (whence == AVSEEK_SIZE) {
      struct stat info;
      return fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
    }
    const off_t at = lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
  }
  // Frees the writer's I/O context (its buffer with it); the file stays open.
  void closeOutput() {
    if (format_ == nullptr || format_->pb == nullptr) return;
    av_freep(&format_->pb->buffer);
    avio_context_free(&format_->pb);
  }

  bool send(AVFrame* frame, std::string& reason) {
    int e = avcodec_send_frame(codec_, frame);
    if (e < 0) return reason = said_.with(avReason(e)), false;
    for (;;) {
      e = avcodec_receive_packet(codec_, packet_);
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return true;
      if (e < 0) return reason = said_.with(avReason(e)), false;
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      e = av_interleaved_write_frame(format_, packet_);
      if (e < 0) return reason = said_.with(avReason(e)), false;
    }
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scale_ = nullptr;
  int64_t next_ = 0;
  int32_t width_ = 0;
  int32_t bytesAPixel_ = 3;
  AtomicFile file_;
  LibrarySaid said_;
};

// Drops the partial file of a writer not finished; its faults name the movie.
struct DroppingVideoWriter final : MovieWriter {
  std::unique_ptr<VideoWriter> writer;
  std::string path;
  bool finished = false;
  ~DroppingVideoWriter() override {
    if (!finished) writer->drop();
  }
  bool add(const uint8_t* rgb, const std::string& text, std::string& reason) override {
    if (writer->add(rgb, text, reason)) return true;
    reason = printableText(path) + ": " + reason;
    return false;
  }
  bool finish(std::string& reason) override {
    if ((finished = writer->finish(reason))) return true;
    reason = printableText(path) + ": " + reason;
    return false;
  }
};

class PictureFolderWriter final : public MovieWriter {
 public:
  PictureFolderWriter(std::string folder, int32_t width, int32_t height, int32_t depth, std::vector<int32_t> older,
                      std::function<std::vector<std::pair<std::string, std::string>>(int32_t)> textOf)
      : folder_(std::move(folder)), width_(width), height_(height), depth_(depth), older_(std::move(older)),
        textOf_(std::move(textOf)) {}
  bool add(const uint8_t* rgb, const std::string& viewText, std::string& reason) override {
    const int32_t frame = next_++;
    const std::string path = folder_ + "/" + frameName(frame);
    // The renderer's chunks in the renderer's order: the frame is its own recipe, colours too.
    std::vector<std::pair<std::string, std::string>> text = {{ViewTextKey, viewText}};
    if (textOf_) {
      const auto more = textOf_(frame);
      text.insert(text.end(), more.begin(), more.end());
    }
    if (!writeRgbPicture(path, width_, height_, rgb, text, reason, depth_)) {
      reason = printableText(path) + ": " + reason;
      return false;
    }
    return true;
  }
  // An older, longer movie's frames past the last go: the folder holds this movie alone.
  bool finish(std::string&) override {
    for (const int32_t number : older_)
      if (number >= next_) std::remove((folder_ + "/" + frameName(number)).c_str());
    return true;
  }

 private:
  std::string folder_;
  int32_t width_, height_, depth_;
  std::vector<int32_t> older_;  // the numbers of the frames found there
  std::function<std::vector<std::pair<std::string, std::string>>(int32_t)> textOf_;
  int next_ = 0;
};

}  // namespace

MovieFormat movieFormatOf(const std::string& path) {
  struct stat info;
  if ((!path.empty() && path.back() == '/') || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
    return MovieFormat::Pictures;
  if (endsWithNoCase(path, ".mp4")) return MovieFormat::Mp4;
  if (endsWithNoCase(path, ".webm")) return MovieFormat::WebM;
  if (endsWithNoCase(path, ".mkv")) return MovieFormat::Mkv;
  return MovieFormat::Unknown;
}

std::string depthFault(MovieFormat format, int32_t depth) {
  // H.264 and VP9 would keep 10 bits at most, in 4:2:0 that players take at 8: a 16-bit
  // movie is a master, kept whole, and a player's copy is made from it.
  if (depth == 16 && (format == MovieFormat::Mp4 || format == MovieFormat::WebM))
    return "--depth 16 is kept only by lossless movies: .mkv (FFV1, 16-bit RGB) or a folder of 16-bit PNG "
           "frames; H.264 and VP9 movies are 8-bit";
  return "";
}

bool knownPreset(const std::string& preset) {
  for (const char* p : Presets)
    if (preset == p) return true;
  return false;
}

std::unique_ptr<MovieWriter> openMovie(const std::string& path, int32_t width, int32_t height, int32_t fps,
                                       const EncodeOptions& options, std::string& reason) {
  const MovieFormat kind = movieFormatOf(path);
  if (kind == MovieFormat::Unknown) {
    reason = "the movie's name must end in .mp4, .webm or .mkv, or name a folder (ending in /)";
    return nullptr;
  }
  if (kind == MovieFormat::Pictures) {
    std::string folder;
    std::vector<int32_t> older;
    if (!pictureFolderOf(path, folder, older, reason)) return nullptr;
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      reason = std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<PictureFolderWriter>(folder, width, height, options.depth, std::move(older),
                                                 options.frameTextOf);
  }
  if (const std::string fault = depthFault(kind, options.depth); !fault.empty()) {
    reason = fault;
    return nullptr;
  }
  if ((width % 2 != 0 || height % 2 != 0) && kind != MovieFormat::Mkv) {
    reason = "H.264 and VP9 frames need an even width and height";
    return nullptr;
  }
  av_log_set_callback(keepLibraryLine);
  auto video = std::make_unique<VideoWriter>();
  if (!video->open(path, kind, width, height, fps, options, reason)) {
    video->drop();
    return nullptr;
  }
  auto writer = std::make_unique<DroppingVideoWriter>();
  writer->writer = std::move(video);
  writer->path = path;
  return writer;
}

bool canOpenMovie(const std::string& path, int32_t width, int32_t height, int32_t fps,
                  const EncodeOptions& options, std::string& reason) {
  if (movieFormatOf(path) == MovieFormat::Pictures) {
    std::string folder;
    std::vector<int32_t> older;
    return pictureFolderOf(path, folder, older, reason);
  }
  // Begun and dropped: the file has no name until it is finished, so nothing is left.
  return openMovie(path, width, height, fps, options, reason) != nullptr;
}
