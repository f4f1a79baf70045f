// The work folder: the movie's recipe and its finished pieces, so that a run that is killed
// resumes where it stopped, shares of the pieces can be made on many machines at once, and
// the movie is assembled from the folder alone.
//
// A piece is a PNG that carries its view (view-file text), written under its name only
// when complete: a piece that is there is finished and is never computed again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "movie/encode.h"
#include "movie/path.h"
#include "movie/picture.h"
#include "render/pool.h"
#include "render/reference.h"

constexpr char RecipeName[] = "movie.txt";
// The file whose lock says who uses the folder (flock: gone with the process that held it).
constexpr char LockName[] = "movie.lock";

// The recipe's text: every setting the pieces and frames depend on, one a line; a palette
// from a file is kept whole, its stops as the pieces carry them.
std::string recipeText(const MovieSettings& settings);
// The settings of a recipe's text (a file's palette from its kept stops, the file itself
// never read); nullopt and the reason otherwise.
std::optional<MovieSettings> settingsOfRecipe(const std::string& text, std::string& reason);

// How a run uses a work folder: a whole movie (pieces and the movie, the folder removed
// after when it is the default one) alone; shares of one movie side by side, on one machine
// or many; an encoding beside other encodings and shares.
enum class WorkUse { Whole, Share, Encode };
// A run's hold on a work folder, let go when it ends (or the process does, however).
class WorkClaim {
 public:
  WorkClaim() = default;
  WorkClaim(const WorkClaim&) = delete;
  WorkClaim& operator=(const WorkClaim&) = delete;
  ~WorkClaim();
  int fd = -1;
};
// Takes the folder for that use, or false and the reason when another run holds it in a
// way that excludes it (a whole movie excludes every other run). An encoding of a folder it
// may not write goes on without a claim.
bool claimWork(const std::string& dir, WorkUse use, WorkClaim& claim, std::string& reason);

// Makes the folder, claims it, and writes the recipe (no other run's can take its place),
// or finds the same recipe there; false and the reason when the folder holds another
// movie's, is in use, or cannot be made.
bool prepareWork(const std::string& dir, const MovieSettings& settings, WorkUse use, WorkClaim& claim,
                 std::string& reason);
// Reads the recipe of a work folder.
std::optional<MovieSettings> readWork(const std::string& dir, std::string& reason);
// Removes the default work folder of a movie that is made: its pieces, recipe, then its
// lock (still held), then the folder, so that a run that comes to it meanwhile finds a
// folder whole or none.
void removeWork(const std::string& dir, const MoviePlan& plan);

// Why the piece's file is not the piece, or "" when it is: a complete picture of the
// piece's size with its view and the movie's colours, as the renderer wrote it.
std::string faultOfPiece(const MoviePiece& piece, const ColourOptions& colours, const MoviePicture& picture);
// What stands in the folder under a piece's name: nothing, the piece, a file that is not it
// (made again), or what is not a regular file (a FIFO, a folder: never replaced).
enum class PieceState { Missing, Made, Unusable, InTheWay };
// The state of the piece's file: a regular file that ends as a PNG does and carries the
// piece's size, view and colours is made; reason says why another is not.
PieceState stateOfPiece(const std::string& dir, const MoviePiece& piece, const ColourOptions& colours,
                        std::string& reason);
// The pieces of share `shard` of `shards` (every shards-th piece from the shard-th, so that
// each share holds shallow and deep pieces alike) that are not made: missing, or unusable (a
// file cut short, another movie's piece), which are made again.
std::vector<int32_t> piecesToMake(const std::string& dir, const MoviePlan& plan, const ColourOptions& colours,
                                  int32_t shard, int32_t shards);

// Whoever watches: pixels of the pieces done so far in this run.
using PixelsDone = std::function<void(int64_t pixels)>;
// Renders the piece into the folder on the pool, its reference orbit copied from shared
// where that is it; false and the reason otherwise.
bool makePiece(const std::string& dir, const MoviePiece& piece, const ColourOptions& colours,
               ThreadPool& pool, const PixelsDone& tick, std::string& reason,
               const SharedReference* shared = nullptr);
// The reference orbit the plan's pieces share (MoviePlan::references), computed once;
// nothing when cancelled.
std::unique_ptr<SharedReference> computeSharedReference(const RenderView& reference,
                                                        const ReferenceWatch& watch = {});
// The colour options these arguments make (--colouring smooth --samples 2 ...), read as the
// renderer reads them, the palette's stops from `stops` when given (a gradient file's text,
// which stands for the file); false, one line and the exit code (1 or 2) otherwise.
bool colourOptionsOf(const std::vector<std::string>& arguments, ColourOptions& colours, std::string& message,
                     int& exitCode, const std::string& stops = "");
// The time in the writer: in all (beside the resampling of the next frame), and what the
// assembly waited for it.
struct EncoderTimes {
  double busy = 0.0;
  double waited = 0.0;
};
// The movie from a folder that holds every piece: each frame made from its pieces, in order,
// into the writer (which takes one frame while the next is resampled). False and the reason
// otherwise (naming the pieces that are missing, or the first that is not the movie's),
// before anything is written. encoder, when given, gets its times added.
bool assembleMovie(const std::string& dir, const MovieSettings& settings, const MoviePlan& plan,
                   MovieWriter& writer, ThreadPool& pool, const std::function<void(int32_t frames)>& tick,
                   std::string& reason, EncoderTimes* encoder = nullptr);
