// Finding minibrots: the small copies of the Mandelbrot set that a view holds, so that a
// deep place can be found by asking rather than by hand.
//
// The period comes from the atom domains (a point c lies in the atom domain of period p
// when |z_p| is smaller than every |z_q| before it, q < p): iterating c's orbit, each n at
// which |z_n| is the smallest so far is a partial period, the period of a minibrot whose
// domain holds c. Its nucleus, the root of z_p(c) = 0 nearest c, comes from Newton's method
// with dz/dc iterated beside z, in MPFR at the precision the minibrot's size needs; the
// nucleus is refused unless p is its least period. The size and orientation come from the
// published renormalisation estimate: with L = dz_p-1/dz (the product of 2 z_j) and
// B = sum of 1 / (dz_j/dz), the copy is nucleus + (1 / (B L^2)) w for w in the whole set.
//
// Every value is a decimal as long as the depth needs, so a minibrot at any depth the
// renderer reaches is found; only the Mandelbrot set has minibrots.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/view.h"

struct Minibrot {
  std::string x, y;   // the nucleus, to the digits of bits
  int64_t period = 0;  // its least period
  // The copy's scale and turn: the set's own point w lies at about nucleus + size e^(i angle) w.
  std::string size;   // a positive decimal, a few digits
  double angle = 0.0;  // radians
  long bits = 0;       // the precision the nucleus was found at
};

// Whoever waits on a search may stop it: read every few hundred updates.
struct MinibrotWatch {
  const std::atomic<bool>* cancel = nullptr;
};

// The partial periods of c's orbit, rising: every n from 1 at which |z_n| is the smallest so
// far, until z escapes (|z|^2 > 4) or n reaches most. Nothing when cancelled.
std::optional<std::vector<int64_t>> atomPeriods(const std::string& x, const std::string& y, int64_t most,
                                                long bits, const MinibrotWatch& watch = {});
// The nucleus of period `period` that Newton's method reaches from (x, y) at bits, with its
// size; nothing when it does not converge, when period is not the root's least period, or
// when cancelled.
std::optional<Minibrot> minibrotNucleus(const std::string& x, const std::string& y, int64_t period, long bits,
                                        const MinibrotWatch& watch = {});

// The view that frames a minibrot: centred on its nucleus, the zoom such that the copy and
// its antenna fill the shorter side (half the side is 2 sizes), the limit raised to 64
// periods; the size, Julia choice and colours of from stay, its reference goes.
RenderView viewOfMinibrot(const RenderView& from, const Minibrot& minibrot);

// The minibrot to go to from a view: the largest whose nucleus lies in the view and which is
// at most half the view's size, found from the atom domains of the view's centre (and of a
// ring of points about it when the centre finds none). A view already centred on a
// nucleus goes on to one inside it: deeper, of a higher period, near its centre. Nothing,
// with one line that says why, for a Julia view, a view with no minibrot near it, one too
// deep for the renderer, or a cancelled search.
std::optional<Minibrot> findMinibrot(const RenderView& view, std::string& reason,
                                     const MinibrotWatch& watch = {});
