// A frame's pixels from the pictures of its pieces: a piece of its own copied, or two
// keyframes resampled and mixed by their weights in linear light.
#pragma once

#include <cstdint>
#include <vector>

#include "movie/path.h"
#include "movie/picture.h"
#include "render/pool.h"

// The frame's 8-bit RGB pixels (width * height * 3) into out, on every thread of the pool;
// pictures[i] is the picture of frame.sources[i]'s piece. A pixel depends on its sources
// alone, the same on any number of threads. Each sample of a keyframe is bilinear; where
// the keyframe is finer than the frame, a pixel averages four samples a quarter of its
// width from its centre.
void resampleFrame(const MovieFrame& frame, const std::vector<const MoviePicture*>& pictures, int32_t width,
                   int32_t height, ThreadPool& pool, std::vector<uint8_t>& out);
