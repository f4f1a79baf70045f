// How a failed comparison of whole records shows them: every field by its name.
#pragma once

#include <ostream>

#include "fractal/params.h"

inline void PrintTo(const FractalParams& p, std::ostream* out) {
  *out << "{centre " << p.centreX << ", " << p.centreY << "; julia " << p.juliaX << ", " << p.juliaY
       << "; limit " << p.iterationLimit << "; magnification " << p.magnification << " * " << p.multiplier
       << "; mode " << static_cast<int>(p.juliaMode) << "}";
}
