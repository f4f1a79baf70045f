// Where a movie's frames go: a video file encoded by FFmpeg's libraries, chosen by the name's
// ending (.mp4 H.264, .webm VP9, .mkv lossless FFV1 in RGB), or a folder of numbered PNGs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class MovieFormat { Mp4, WebM, Mkv, Pictures, Unknown };
// The format a name asks for: by its ending in any case; a name ending in '/' or naming a
// folder is a folder of pictures.
MovieFormat movieFormatOf(const std::string& path);

struct EncodeOptions {
  int32_t crf = -1;        // quality, lower is better; -1: the codec's usual (H.264 18, VP9 31)
  std::string preset;      // H.264's speed preset (ultrafast .. veryslow); VP9 maps it to cpu-used
  int threads = 0;         // the encoder's threads; 0: its own choice
  std::string comment;     // stored in the container's metadata
  int32_t frames = 0;      // the movie's: a folder of frames loses an older movie's past them
  int32_t depth = 8;       // bits a component of the frames given: 8, or 16 (FFV1 and PNG only)
  // Text a PNG frame (numbered from 0) carries after its view: the colours it was drawn in,
  // key and text.
  std::function<std::vector<std::pair<std::string, std::string>>(int32_t frame)> frameTextOf;
};

class MovieWriter {
 public:
  virtual ~MovieWriter() = default;
  // The next frame, RGB rows of the options' depth (16 bits most significant byte first),
  // with the view it shows as text for formats that carry it.
  virtual bool add(const uint8_t* rgb, const std::string& viewText, std::string& reason) = 0;
  // After the last frame: the file completed.
  virtual bool finish(std::string& reason) = 0;
};

// A writer of frames of this size at this rate; nullptr and the reason when it cannot begin
// (an unknown ending, a codec missing or refusing the size, a file that cannot be made, a
// folder of frames that holds other files). The reasons of the writer's faults name the
// movie's file, and the libraries' own words are in them, never on the terminal.
//
// A folder of frames is new, empty, or holds only the numbered frames of a movie (PNGs that
// carry their views), which the new frames replace; those of an older, longer movie past
// options.frames are removed when the movie is complete. A folder's name never ends as a
// video's (x.mkv/).
std::unique_ptr<MovieWriter> openMovie(const std::string& path, int32_t width, int32_t height, int32_t fps,
                                       const EncodeOptions& options, std::string& reason);
// Whether openMovie would begin that movie, before anything is drawn: the file or folder it
// would write and the encoder with its size (a folder is not made); false and the reason.
bool canOpenMovie(const std::string& path, int32_t width, int32_t height, int32_t fps,
                  const EncodeOptions& options, std::string& reason);
// Why the format cannot hold frames of that depth, or "" when it can: 16 bits a component go
// into lossless FFV1 and PNG frames only.
std::string depthFault(MovieFormat format, int32_t depth);
// Whether an H.264 or VP9 preset name is known.
bool knownPreset(const std::string& preset);
