// A movie's colours fitted to its own pictures: the palette scale of smooth and distance
// colourings, where none is given, follows the path, so that a deep zoom keeps its structure
// from the first frame to the last without the colours jumping from piece to piece.
#pragma once

#include "movie/path.h"
#include "render/pool.h"

// Fits the scale at a few frames spread evenly through the movie (a small picture of each,
// 160 pixels along its longer side) and gives every piece the range at its time, the fitted
// ranges' ends interpolated straight between the frames around it. Does nothing unless the
// colours ask for a fitted scale. The same plan and settings give the same scales on every
// machine and thread count, so that each share of a movie colours its pieces alike.
void fitMovieColours(MoviePlan& plan, const MovieSettings& settings, ThreadPool& pool);
// The colours a piece is drawn in: the movie's, with its fitted scale where it has one.
ColourOptions coloursOfPiece(const MoviePiece& piece, const ColourOptions& colours);
