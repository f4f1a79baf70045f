// The time left, learned as the pieces and frames are done.
#include "movie/estimate.h"

#include <algorithm>

namespace {

// The finished pieces whose rate stands for those to come: enough to smooth one odd piece,
// few enough to follow the cost as the zoom deepens.
constexpr size_t RecentPieces = 4;
// Before a frame is encoded: the seconds of work a pixel of a frame takes to read its
// pieces, resample and encode, shared by the threads (measured on a loaded machine: 13 ns a
// pixel on 15 threads at 1080p, 55 on 6 at 640x360, H.264).
constexpr double EncodingSecondsAPixel = 3e-7;

}  // namespace

TimeLeft::TimeLeft(std::vector<double> costs, int64_t frames, int64_t framePixels, int threads)
    : costs_(std::move(costs)), after_(costs_.size()), frames_(frames), framePixels_(framePixels),
      threads_(std::max(threads, 1)) {
  double sum = 0.0;
  for (size_t i = costs_.size(); i-- > 0;) after_[i] = sum, sum += costs_[i];
}

void TimeLeft::pieceDone(size_t i, double seconds) {
  finished_.push_back(i);
  seconds_.push_back(seconds);
}

double TimeLeft::rate() const {
  double cost = 0.0, seconds = 0.0;
  for (size_t k = finished_.size() > RecentPieces ? finished_.size() - RecentPieces : 0; k < finished_.size(); ++k)
    cost += costs_[finished_[k]], seconds += seconds_[k];
  return cost > 0.0 ? seconds / cost : 0.0;
}

double TimeLeft::encodingPrior() const {
  return EncodingSecondsAPixel * static_cast<double>(frames_) * static_cast<double>(framePixels_) / threads_;
}

double TimeLeft::whileMaking(size_t i, double share, double seconds) const {
  share = std::clamp(share, 0.0, 1.0);
  // This piece's rate until a piece is finished, then the recent pieces', its own taking
  // over as it goes: a piece far costlier than its cost says shows it on the way.
  double r = rate();
  if (r == 0.0 && share > 0.0 && costs_[i] > 0.0) r = seconds / (share * costs_[i]);
  const double predicted = costs_[i] * r;
  const double observed = share > 0.0 ? seconds / share : predicted;
  const double whole = (1.0 - share) * predicted + share * observed;
  return std::max(whole - seconds, 0.0) + after_[i] * r + encodingPrior();
}

double TimeLeft::whileEncoding(int64_t done, double seconds) const {
  if (done <= 0 || frames_ <= 0) return std::max(encodingPrior() - seconds, 0.0);
  return seconds / static_cast<double>(done) * static_cast<double>(frames_ - done);
}
