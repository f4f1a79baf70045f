// The work folder's recipe, pieces and assembly.
#include "movie/work.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <sstream>

#include "movie/colours.h"
#include "movie/picture.h"
#include "movie/resample.h"
#include "platform/filehead.h"
#include "platform/filewriter.h"
#include "platform/printable.h"
#include "render/picture.h"
#include "render/values.h"
#include "render/viewfile.h"

namespace {

constexpr char RecipeFirstLine[] = "kelp-orbit-movie work folder, version 1";
// A recipe keeps a palette file's stops: a palette file is at most 1 MB.
constexpr size_t MaxRecipeBytes = size_t{8} << 20;

// Whether the recipe keeps the colours' palette: one read from a file, which may change or
// differ from host to host; a built-in one is the program's.
bool keepsPalette(const ColourOptions& colours) {
  Gradient builtIn;
  return colours.kind != ColouringKind::Bands && !builtInGradient(colours.paletteName, builtIn);
}

// The recipe without its palette's lines.
std::string withoutPalette(const std::string& recipe) {
  std::istringstream lines(recipe);
  std::string line, kept;
  while (std::getline(lines, line))
    if (line.rfind("palette=", 0) != 0) kept += line + "\n";
  return kept;
}

bool makeFolders(const std::string& dir, std::string& reason) {
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      reason = part + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat info;
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    reason = dir + ": not a folder";
    return false;
  }
  return true;
}

}  // namespace

std::string recipeText(const MovieSettings& settings) {
  std::ostringstream text;
  text << RecipeFirstLine << "\n";
  char seconds[40];
  std::snprintf(seconds, sizeof seconds, "%.17g", settings.seconds);
  text << "seconds=" << seconds << "\nfps=" << settings.fps << "\nsize=" << settings.width << "x"
       << settings.height << "\nexact=" << (settings.exact ? 1 : 0) << "\nease=" << (settings.ease ? 1 : 0)
       << "\nkeyframes=" << (settings.keyframes ? "all" : "paying") << "\n";
  if (settings.limit) text << "limit=" << *settings.limit << "\n";
  if (!settings.rotateBy.empty()) text << "rotate-by=" << settings.rotateBy << "\n";
  for (const RenderView& stop : settings.stops) text << "stop=" << lineOfView(stop) << "\n";
  if (!settings.times.empty()) {
    text << "times=";
    for (size_t i = 0; i < settings.times.size(); ++i) {
      char t[40];
      std::snprintf(t, sizeof t, "%.17g", settings.times[i]);
      text << (i == 0 ? "" : ",") << t;
    }
    text << "\n";
  }
  for (const std::string& argument : settings.colourArguments) text << "colour=" << argument << "\n";
  if (keepsPalette(settings.colours)) {
    std::istringstream stops(gradientText(settings.colours.gradient));
    for (std::string stop; std::getline(stops, stop);) text << "palette=" << stop << "\n";
  }
  return text.str();
}

std::optional<MovieSettings> settingsOfRecipe(const std::string& text, std::string& reason) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != RecipeFirstLine) {
    reason = "not a movie's recipe";
    return std::nullopt;
  }
  MovieSettings settings;
  settings.ease = false;  // a recipe from before the ease says nothing of it
  settings.keyframes = true;  // nor one from before keyframes went only where they pay
  std::string palette;    // the kept stops of a palette file
  int number = 1;
  while (std::getline(lines, line)) {
    ++number;
    const size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
    char* end = nullptr;
    bool ok = true;
    // Each number within the command line's range: a recipe is a file anyone may edit.
    auto whole = [&](const std::string& text, long low, long high) {
      const long n = std::strtol(text.c_str(), &end, 10);
      ok = ok && !text.empty() && *end == 0 && n >= low && n <= high;
      return static_cast<int32_t>(ok ? n : low);
    };
    if (key == "seconds") {
      settings.seconds = std::strtod(value.c_str(), &end);
      ok = *end == 0 && settings.seconds >= 0.001 && settings.seconds <= 1e6;
    } else if (key == "fps") {
      settings.fps = whole(value, 1, 240);
    } else if (key == "size") {
      const size_t x = value.find('x');
      ok = x != std::string::npos;
      if (ok) settings.width = whole(value.substr(0, x), 1, MaxRenderSide / 2);
      if (ok) settings.height = whole(value.substr(x + 1), 1, MaxRenderSide / 2);
    } else if (key == "exact") {
      settings.exact = value == "1";
    } else if (key == "ease") {
      settings.ease = value == "1";
    } else if (key == "keyframes") {
      ok = value == "all" || value == "paying";
      settings.keyframes = value == "all";
    } else if (key == "limit") {
      settings.limit = whole(value, 1, MaxRenderLimit);
    } else if (key == "rotate-by") {
      ok = isRotation(value);
      settings.rotateBy = value;
    } else if (key == "colour") {
      settings.colourArguments.push_back(value);
    } else if (key == "palette") {
      palette += value + "\n";
    } else if (key == "times") {
      // From 0, rising, as --times takes them; as many as the stops (checked below).
      settings.times.clear();
      for (size_t at = 0; ok && at <= value.size();) {
        const size_t comma = std::min(value.find(',', at), value.size());
        const std::string one = value.substr(at, comma - at);
        const double t = std::strtod(one.c_str(), &end);
        ok = !one.empty() && *end == 0 && t >= 0.0 && t <= 1e6 &&
             (settings.times.empty() ? t == 0.0 : t > settings.times.back());
        settings.times.push_back(t);
        at = comma + 1;
      }
    } else if (key == "stop") {
      std::string why;
      const auto view = viewOfLine(value, why);
      ok = view.has_value();
      if (ok) settings.stops.push_back(*view);
    } else {
      ok = false;
    }
    if (!ok) {
      reason = "line " + std::to_string(number) + " of the recipe cannot be read";
      return std::nullopt;
    }
  }
  if (!settings.times.empty() && settings.times.size() != settings.stops.size()) {
    reason = "the recipe gives " + std::to_string(settings.times.size()) + " times for " +
             std::to_string(settings.stops.size()) + " views";
    return std::nullopt;
  }
  if (settings.stops.size() < 2) {
    reason = "the recipe names fewer than two views";
    return std::nullopt;
  }
  if (reason = pathFault(settings); !reason.empty()) {
    reason = "the recipe's " + reason;
    return std::nullopt;
  }
  if (!settings.exact && std::max(keyframeSize(settings).first, keyframeSize(settings).second) > MaxRenderSide) {
    reason = "the recipe's keyframes are past the " + std::to_string(MaxRenderSide) + " pixels a side the renderer draws";
    return std::nullopt;
  }
  if (!settings.exact && std::max(settings.width, settings.height) > MaxKeyedSide) {
    reason =
        "the recipe's frames are past the " + std::to_string(MaxKeyedSide) + " pixels a side keyframes make";
    return std::nullopt;
  }
  if (frameCount(settings) > MaxMovieFrames) {
    reason = "the recipe's movie has more than " + std::to_string(MaxMovieFrames) + " frames";
    return std::nullopt;
  }
  int code = 0;
  // The kept stops stand for the file, which is never read: it may differ from host to host.
  if (!palette.empty()) {
    Gradient builtIn;
    std::string file;
    for (size_t i = 0; i + 1 < settings.colourArguments.size(); i += 2)
      if (settings.colourArguments[i] == "--palette") file = settings.colourArguments[i + 1];
    if (file.empty() || builtInGradient(file, builtIn)) {
      reason = "the recipe keeps the stops of no palette file";
      return std::nullopt;
    }
  }
  if (!colourOptionsOf(settings.colourArguments, settings.colours, reason, code, palette)) {
    if (!palette.empty() && reason.starts_with("its palette: ")) reason = "the recipe's palette: " + reason.substr(13);
    return std::nullopt;
  }
  return settings;
}

WorkClaim::~WorkClaim() {
  if (fd >= 0) close(fd);
}

bool claimWork(const std::string& dir, WorkUse use, WorkClaim& claim, std::string& reason) {
  const std::string path = dir + "/" + LockName;
  // A whole movie's run removes the folder it made when done: a run that opened the lock
  // file meanwhile holds one that is no longer there, and opens the new one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (use != WorkUse::Encode && !makeFolders(dir, reason)) return false;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && use == WorkUse::Encode && (errno == EACCES || errno == EROFS || errno == EPERM))
      fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && use == WorkUse::Encode &&
        (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT))
      return true;  // a folder no one may write: no run can be making pieces in it
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0) {
      reason = printableText(path) + ": " + std::strerror(errno);
      return false;
    }
    struct stat held {
    }, named{};
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      close(fd);
      reason = printableText(path) + ": not a regular file";
      return false;
    }
    int locked;
    do locked = flock(fd, (use == WorkUse::Whole ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int error = errno;
      close(fd);
      if (error != EWOULDBLOCK) {
        reason = printableText(path) + ": " + std::strerror(error);
        return false;
      }
      reason = printableText(dir) + " is in use by another kelp-orbit-movie (" +
               (use == WorkUse::Whole ? "a movie or a share of one is being made there"
                                      : "a whole movie is being made there") +
               "); wait for it to end, or choose another --work";
      return false;
    }
    if (stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      if (claim.fd >= 0) close(claim.fd);
      claim.fd = fd;
      return true;
    }
    close(fd);
  }
  reason = printableText(dir) + ": the folder keeps being removed and made again by another run";
  return false;
}

bool prepareWork(const std::string& dir, const MovieSettings& settings, WorkUse use, WorkClaim& claim,
                 std::string& reason) {
  if (!claimWork(dir, use, claim, reason)) return false;
  const std::string path = dir + "/" + RecipeName;
  const std::string text = recipeText(settings);
  // Made as a new file only: of two runs that start at once on one folder, one recipe is
  // there, and the other run finds it (and whether it is its own) as if it came later.
  AtomicFile file;
  FileFault fault;
  std::string named;
  if (access(path.c_str(), F_OK) != 0 && beginNewFile(file, dir, fault)) {
    putBytes(file, text.data(), text.size());
    if (finishFileAsNew(
            file, [&path](int) { return path; }, 1, named, fault))
      return true;
  }
  if (fault.step != FileFault::Step::None &&
      !(fault.step == FileFault::Step::Name && fault.error == EEXIST)) {
    reason = printableText(path) + ": " + fault.reason;
    return false;
  }
  std::string there;
  if (!readSmallTextFile(path, there, reason, MaxRecipeBytes)) {
    reason = printableText(path) + ": " + reason;
    return false;
  }
  if (there == text) return true;
  if (withoutPalette(there) == withoutPalette(text)) {
    reason = printableText(dir) + " holds the pieces of this movie in another palette: " +
             printableText(settings.colours.paletteName) +
             " is not the file they were drawn with (its stops are kept in " + RecipeName +
             "); put it back, or remove the folder or choose another --work";
    return false;
  }
  reason = printableText(dir) + " holds the pieces of another movie (its " + RecipeName +
           " differs); remove it or choose another --work";
  return false;
}

std::optional<MovieSettings> readWork(const std::string& dir, std::string& reason) {
  std::string text;
  const std::string path = dir + "/" + RecipeName;
  if (!readSmallTextFile(path, text, reason, MaxRecipeBytes)) {
    reason = printableText(path) + ": " + reason;
    return std::nullopt;
  }
  auto settings = settingsOfRecipe(text, reason);
  if (!settings) reason = printableText(path) + ": " + reason;
  return settings;
}

void removeWork(const std::string& dir, const MoviePlan& plan) {
  for (const MoviePiece& piece : plan.pieces) std::remove((dir + "/" + piece.name).c_str());
  std::remove((dir + "/" + RecipeName).c_str());
  std::remove((dir + "/" + LockName).c_str());
  rmdir(dir.c_str());
}

std::string faultOfPiece(const MoviePiece& piece, const ColourOptions& colours, const MoviePicture& picture) {
  if (picture.width != piece.width || picture.height != piece.height)
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", not the piece's " +
           std::to_string(piece.width) + "x" + std::to_string(piece.height);
  // Every chunk the renderer writes of the piece, as it writes it: the view to the last
  // digit (another place of the movie, or another movie of the size, differs) and colours.
  for (const auto& [key, wanted] : pictureTextOf(piece.view, coloursOfPiece(piece, colours))) {
    const std::string* found = nullptr;
    for (const auto& [k, text] : picture.text)
      if (k == key) found = &text;
    if (found == nullptr || *found != wanted)
      return key == ViewTextKey
                 ? "its view is not the piece's (a picture of another movie, or of another place "
                   "of this one)"
                 : "its colours are not the movie's (a picture of another movie)";
  }
  return "";
}

PieceState stateOfPiece(const std::string& dir, const MoviePiece& piece, const ColourOptions& colours,
                        std::string& reason) {
  const std::string path = dir + "/" + piece.name;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return PieceState::Missing;
  if (!S_ISREG(info.st_mode) && (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
    reason = printableText(path) + ": not a regular file, which is never replaced; remove it";
    return PieceState::InTheWay;
  }
  MoviePicture head;
  if (readPicture(path, head, reason, false)) reason = faultOfPiece(piece, colours, head);
  if (reason.empty()) return PieceState::Made;
  reason = printableText(path) + ": " + reason + "; a run of the movie (or of its share) makes it again";
  return PieceState::Unusable;
}

std::vector<int32_t> piecesToMake(const std::string& dir, const MoviePlan& plan, const ColourOptions& colours,
                                  int32_t shard, int32_t shards) {
  std::vector<int32_t> wanted;
  std::string reason;
  for (size_t i = static_cast<size_t>(shard); i < plan.pieces.size(); i += static_cast<size_t>(shards))
    if (stateOfPiece(dir, plan.pieces[i], colours, reason) != PieceState::Made)
      wanted.push_back(static_cast<int32_t>(i));
  return wanted;
}

bool colourOptionsOf(const std::vector<std::string>& arguments, ColourOptions& colours, std::string& message,
                     int& exitCode, const std::string& stops) {
  // The renderer's own readers of them, so that a movie's colours are its pictures'. A
  // fitted scale is the movie's, along its path (movie/colours.h): a piece never fits its
  // own alone, which would jump from keyframe to keyframe.
  ColourValues values;
  if (!colourValuesOfWords(arguments, values, message)) {
    exitCode = 2;
    message += " (see --help)";
    return false;
  }
  exitCode = colourOptionsOfValues(values, stops, colours, message);
  if (exitCode == 2) message += " (see --help)";
  return exitCode < 0;
}

std::unique_ptr<SharedReference> computeSharedReference(const RenderView& reference,
                                                        const ReferenceWatch& watch) {
  auto shared = std::make_unique<SharedReference>();
  shared->view = referenceView(reference);
  if (!computeReference(shared->view, reference.referencePrecision, true, shared->orbit, watch))
    return nullptr;
  return shared;
}

bool makePiece(const std::string& dir, const MoviePiece& piece, const ColourOptions& colours,
               ThreadPool& pool, const PixelsDone& tick, std::string& reason, const SharedReference* shared) {
  // The renderer's own picture of the piece's view, its view file riding along, named only
  // when complete.
  const std::string path = dir + "/" + piece.name;
  RenderProgress progress;
  progress.reference = shared;
  if (tick) progress.tick = [&](int32_t rows) { tick(static_cast<int64_t>(rows) * piece.width); };
  if (!renderToFile(piece.view, pool, path, reason, &progress, coloursOfPiece(piece, colours))) {
    reason = path + ": " + reason;
    return false;
  }
  return true;
}

bool assembleMovie(const std::string& dir, const MovieSettings& settings, const MoviePlan& plan,
                   MovieWriter& writer, ThreadPool& pool, const std::function<void(int32_t frames)>& tick,
                   std::string& reason, EncoderTimes* encoder) {
  // Every piece looked at before a frame is written: those missing are named, and one that
  // is not the piece (cut short, another movie's, another place's) refused.
  std::vector<int32_t> missing;
  std::string unusable;
  for (size_t i = 0; i < plan.pieces.size(); ++i) {
    std::string why;
    const PieceState state = stateOfPiece(dir, plan.pieces[i], settings.colours, why);
    if (state == PieceState::Missing) missing.push_back(static_cast<int32_t>(i));
    if ((state == PieceState::Unusable || state == PieceState::InTheWay) && unusable.empty()) unusable = why;
  }
  if (missing.empty() && !unusable.empty()) {
    reason = unusable;
    return false;
  }
  if (!missing.empty()) {
    reason = printableText(dir) + " lacks " + std::to_string(missing.size()) + " of the movie's " +
             std::to_string(plan.pieces.size()) + " pieces:";
    for (size_t i = 0; i < missing.size() && i < 10; ++i)
      reason += " " + plan.pieces[static_cast<size_t>(missing[i])].name;
    if (missing.size() > 10) reason += " ...";
    return false;
  }
  // The pieces a frame needs, read once: frames come in order, so the pieces in use form a
  // short window; any not used by the frame just made are let go. The next piece to be
  // needed is read on a thread of its own meanwhile (a large keyframe takes a while), one at
  // a time: frames share their keyframes, and asking for one a frame would read the movie's
  // keyframes far ahead of their frames, holding most of them at once.
  struct Loaded {
    std::unique_ptr<MoviePicture> picture = std::make_unique<MoviePicture>();
    std::string reason;
    bool ok = false;
  };
  auto load = [&dir, &plan, &settings](int32_t piece) {
    Loaded l;
    const MoviePiece& p = plan.pieces[static_cast<size_t>(piece)];
    const std::string path = dir + "/" + p.name;
    // Its size first: a file of a few bytes may claim any, and only the piece's is read.
    // Looked at again: the file may have been put in place since.
    l.ok = readPicture(path, *l.picture, l.reason, false);
    if (l.ok) l.reason = faultOfPiece(p, settings.colours, *l.picture), l.ok = l.reason.empty();
    l.ok = l.ok && readPicture(path, *l.picture, l.reason);
    // Its chunks name the movie's depth: its pixels must have it too.
    if (l.ok && l.picture->depth != settings.colours.depth)
      l.ok = false, l.reason = std::to_string(l.picture->depth) + "-bit, not the movie's " +
                               std::to_string(settings.colours.depth) + "-bit colours";
    if (!l.ok)
      l.reason = printableText(path) + ": " + l.reason +
                 "; remove it, and a run of the movie (or of its share) makes it again";
    return l;
  };
  std::map<int32_t, std::unique_ptr<MoviePicture>> held;
  std::map<int32_t, std::future<Loaded>> coming;
  size_t lookedAhead = 0;  // frames before this one have had their pieces asked for
  // Two frames: one being resampled while the writer takes the other.
  std::vector<uint8_t> frames[2];
  struct Encoded {
    bool ok = true;
    std::string reason;
    double seconds = 0.0;  // in the writer
  };
  std::future<Encoded> encoding;
  auto secondsFrom = [](std::chrono::steady_clock::time_point begun) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  };
  // Waits for the frame in the writer; false and its reason when it failed.
  auto written = [&] {
    if (!encoding.valid()) return true;
    const auto begun = std::chrono::steady_clock::now();
    Encoded e = encoding.get();
    if (encoder != nullptr) encoder->waited += secondsFrom(begun), encoder->busy += e.seconds;
    if (!e.ok) reason = e.reason;
    return e.ok;
  };
  // Whatever ends the loop early waits for the writer first: it holds the frames.
  struct Join {
    std::future<Encoded>& f;
    ~Join() {
      if (f.valid()) f.wait();
    }
  } join{encoding};
  for (size_t f = 0; f < plan.frames.size(); ++f) {
    const MovieFrame& frame = plan.frames[f];
    // Whether a piece being read is for a later frame than this one.
    auto readingAhead = [&] {
      for (const auto& [piece, loading] : coming) {
        bool now = false;
        for (const FrameSource& s : frame.sources) now = now || s.piece == piece;
        if (!now) return true;
      }
      return false;
    };
    // Ask for this frame's pieces, and the first after them that is neither held nor coming
    // unless one is being read already.
    for (bool asked = false; lookedAhead < plan.frames.size() && !asked && (lookedAhead <= f || !readingAhead());
         ++lookedAhead)
      for (const FrameSource& s : plan.frames[lookedAhead].sources)
        if (!held.count(s.piece) && !coming.count(s.piece)) {
          coming.emplace(s.piece, std::async(std::launch::async, load, s.piece));
          asked = lookedAhead > f;
        }
    std::vector<const MoviePicture*> pictures;
    for (const FrameSource& s : frame.sources) {
      auto& slot = held[s.piece];
      if (!slot) {
        auto wait = coming.find(s.piece);
        Loaded l = wait != coming.end() ? wait->second.get() : load(s.piece);
        if (wait != coming.end()) coming.erase(wait);
        if (!l.ok) {
          reason = l.reason;
          return false;
        }
        slot = std::move(l.picture);
      }
      pictures.push_back(slot.get());
    }
    for (auto it = held.begin(); it != held.end();) {
      bool used = false;
      for (const FrameSource& s : frame.sources) used = used || s.piece == it->first;
      it = used ? std::next(it) : held.erase(it);
    }
    std::vector<uint8_t>& rgb = frames[f % 2];
    resampleFrame(frame, pictures, settings.width, settings.height, pool, rgb);
    // The frame before goes into the writer on a thread of its own meanwhile: the encoder
    // works beside the resampling.
    if (!written()) return false;
    if (tick && f > 0) tick(static_cast<int32_t>(f));
    const uint8_t* pixels = rgb.data();
    const MovieFrame* shown = &frame;
    encoding = std::async(std::launch::async, [&writer, pixels, shown, &secondsFrom] {
      Encoded e;
      const auto begun = std::chrono::steady_clock::now();
      e.ok = writer.add(pixels, viewFileText(shown->view), e.reason);
      e.seconds = secondsFrom(begun);
      return e;
    });
  }
  if (!written()) return false;
  if (tick && !plan.frames.empty()) tick(static_cast<int32_t>(plan.frames.size()));
  const auto finishing = std::chrono::steady_clock::now();
  const bool finished = writer.finish(reason);
  const double seconds = secondsFrom(finishing);
  if (encoder != nullptr) encoder->busy += seconds, encoder->waited += seconds;
  return finished;
}
