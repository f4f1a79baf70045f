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
#include "render/pool.h"
#include "render/reference.h"

constexpr char RecipeName[] = "movie.txt";

// The recipe's text: every setting the pieces and frames depend on, one a line.
std::string recipeText(const MovieSettings& settings);
// The settings of a recipe's text; nullopt and the reason otherwise.
std::optional<MovieSettings> settingsOfRecipe(const std::string& text, std::string& reason);

// Makes the folder and writes the recipe, or finds the same recipe there; false and the
// reason when the folder holds another movie's or cannot be made.
bool prepareWork(const std::string& dir, const MovieSettings& settings, std::string& reason);
// Reads the recipe of a work folder.
std::optional<MovieSettings> readWork(const std::string& dir, std::string& reason);

// The pieces of share `shard` of `shards` (every shards-th piece from the shard-th, so that
// each share holds shallow and deep pieces alike), those not yet in the folder.
std::vector<int32_t> piecesToMake(const std::string& dir, const MoviePlan& plan, int32_t shard, int32_t shards);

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
// The colour options the renderer's command line makes of these arguments (--colouring
// smooth --samples 2 ...); false, the renderer's one line and its exit code otherwise.
bool colourOptionsOf(const std::vector<std::string>& arguments, ColourOptions& colours, std::string& message,
                     int& exitCode);
// The time in the writer: in all (beside the resampling of the next frame), and what the
// assembly waited for it.
struct EncoderTimes {
  double busy = 0.0;
  double waited = 0.0;
};
// The movie from a folder that holds every piece: each frame made from its pieces, in order,
// into the writer (which takes one frame while the next is resampled). False and the reason
// otherwise (naming the pieces that are missing). encoder, when given, gets its times added.
bool assembleMovie(const std::string& dir, const MovieSettings& settings, const MoviePlan& plan,
                   MovieWriter& writer, ThreadPool& pool, const std::function<void(int32_t frames)>& tick,
                   std::string& reason, EncoderTimes* encoder = nullptr);
