// The time a movie has left: every piece weighed by its cost, the encoding after them, in one
// reckoning from the first piece to the last frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TimeLeft {
 public:
  // costs: each piece to make, in the order they are made (its pixels times its limit);
  // frames of framePixels each are encoded after them on `threads` threads.
  TimeLeft(std::vector<double> costs, int64_t frames, int64_t framePixels, int threads);
  // Piece i finished, having taken that many seconds of its own.
  void pieceDone(size_t i, double seconds);
  // The seconds left while piece i is being made: the share of its pixels done, after that
  // many seconds in it.
  double whileMaking(size_t i, double share, double seconds) const;
  // The seconds left while encoding: frames done after that many seconds of encoding.
  double whileEncoding(int64_t done, double seconds) const;

 private:
  // Seconds a unit of cost takes, learned from the pieces finished last (their cost is
  // nearest the ones to come: the pieces come in the path's order).
  double rate() const;
  double encodingPrior() const;

  std::vector<double> costs_;
  std::vector<double> after_;  // after_[i]: the cost of the pieces after piece i
  std::vector<size_t> finished_;
  std::vector<double> seconds_;
  int64_t frames_, framePixels_;
  int threads_;
};
