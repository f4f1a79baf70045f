// The formulas a picture iterates, described once: their names, and the one update
// z <- f(z) + c that the scalar loop, the vector loop and the finishing steps all take, over
// any number type with the arithmetic of Arith (plain doubles, Highway's vectors), in one
// fixed order of operations, so that every loop's counts are the same bits.
//
// Every formula squares z first, from the squares x^2 and y^2 the escape test has already
// formed; with X = x^2 - y^2 and Y = 2 x y (z^2):
//
//   mandelbrot                   X + i Y                  z^2 + c
//   multibrot:D (D = 3 to 8)     z^2 times z, D - 2 times  z^D + c
//   burning-ship                 X + i 2 |x| |y|          (|x| + i |y|)^2 + c
//   tricorn                      X - i Y                  conj(z)^2 + c
//   celtic                       |X| + i Y                |Re z^2| + i Im z^2 + c
//   buffalo                      |X| + i |Y|              |Re z^2| + i |Im z^2| + c
//   perpendicular-burning-ship   X + i 2 x |y|            (x + i |y|)^2 + c
//
// The escape test is the plot's, |z|^2 > 4, for every formula.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

enum class FormulaKind : int {
  Mandelbrot = 0,
  Multibrot,
  BurningShip,
  Tricorn,
  Celtic,
  Buffalo,
  PerpendicularBurningShip,
};
constexpr int FormulaKinds = 7;
constexpr int32_t MinMultibrotPower = 3, MaxMultibrotPower = 8;

struct Formula {
  FormulaKind kind = FormulaKind::Mandelbrot;
  int32_t power = 2;  // D of z^D; 2 for every formula but the multibrots
  bool operator==(const Formula&) const = default;
};

// "mandelbrot", "multibrot:5", "burning-ship", ...: the formula of a name, or nothing.
std::optional<Formula> formulaOf(std::string_view text);
// The formula's name as formulaOf reads it.
std::string nameOf(const Formula& formula);
// The names for help texts: "mandelbrot, multibrot:D (D 3 to 8), burning-ship, ...".
const char* formulaNames();
// log2 of the formula's power, by which the smooth count's logarithm is taken base D.
inline double log2OfPower(const Formula& f) {
  static constexpr double Log2[MaxMultibrotPower + 1] = {0.0, 0.0, 1.0, 1.5849625007211562, 2.0,
                                                          2.321928094887362, 2.584962500721156, 2.807354922057604, 3.0};
  return f.kind == FormulaKind::Multibrot ? Log2[f.power] : 1.0;
}
// Whether z <- f(z) + c is complex-analytic in z (the derivative dz/dc a complex number).
inline bool isAnalytic(const Formula& f) {
  return f.kind == FormulaKind::Mandelbrot || f.kind == FormulaKind::Multibrot;
}

// The arithmetic of doubles, for formulaUpdate.
struct DoubleArith {
  using T = double;
  static double add(double a, double b) { return a + b; }
  static double sub(double a, double b) { return a - b; }
  static double mul(double a, double b) { return a * b; }
  static double abs(double a) { return std::fabs(a); }
  static double neg(double a) { return -a; }
  // b, negated where s is below 0 (not at -0: a fold's derivative is taken from its
  // positive side).
  static double flip(double s, double b) { return s < 0.0 ? -b : b; }
};

// One update of formula F: (x, y) <- f(x + i y) + (cx + i cy), from the squares xx = x x
// and yy = y y already formed. power is D for a multibrot.
// Always inlined: the vector loops call it with vectors of their instruction set, which a
// copy compiled apart (as a multibrot's loop invites at -O2) would take without that set's
// registers, and so wrongly.
template <FormulaKind F, typename A, typename T>
[[gnu::always_inline]] inline void formulaUpdate(const A& a, T& x, T& y, const T& xx, const T& yy, const T& cx, const T& cy, int32_t power) {
  if constexpr (F == FormulaKind::Mandelbrot) {
    const T nx = a.add(a.sub(xx, yy), cx);
    y = a.add(a.mul(a.add(x, x), y), cy);
    x = nx;
  } else if constexpr (F == FormulaKind::Multibrot) {
    T re = a.sub(xx, yy), im = a.mul(a.add(x, x), y);
    for (int32_t k = 2; k < power; ++k) {
      const T t = a.sub(a.mul(re, x), a.mul(im, y));
      im = a.add(a.mul(re, y), a.mul(im, x));
      re = t;
    }
    x = a.add(re, cx);
    y = a.add(im, cy);
  } else if constexpr (F == FormulaKind::BurningShip) {
    const T ax = a.abs(x);
    const T nx = a.add(a.sub(xx, yy), cx);
    y = a.add(a.mul(a.add(ax, ax), a.abs(y)), cy);
    x = nx;
  } else if constexpr (F == FormulaKind::Tricorn) {
    const T nx = a.add(a.sub(xx, yy), cx);
    y = a.sub(cy, a.mul(a.add(x, x), y));
    x = nx;
  } else if constexpr (F == FormulaKind::Celtic) {
    const T nx = a.add(a.abs(a.sub(xx, yy)), cx);
    y = a.add(a.mul(a.add(x, x), y), cy);
    x = nx;
  } else if constexpr (F == FormulaKind::Buffalo) {
    const T nx = a.add(a.abs(a.sub(xx, yy)), cx);
    y = a.add(a.abs(a.mul(a.add(x, x), y)), cy);
    x = nx;
  } else {
    static_assert(F == FormulaKind::PerpendicularBurningShip);
    const T nx = a.add(a.sub(xx, yy), cx);
    y = a.add(a.mul(a.add(x, x), a.abs(y)), cy);
    x = nx;
  }
}

// One update of the derivative beside z, from the old z = (x, y) and its squares, before z's
// own update: with respect to c (one = 1) or, for a Julia picture, to z_0 (one = 0).
// A complex-analytic formula carries dz/dc as one complex number (dx, dy):
//   z^2 + c: dz <- 2 z dz + one;  z^D + c: dz <- D z^(D-1) dz + one  (power = D as a T).
// The others carry their real 2x2 Jacobian, its columns dz/dRe(c) = (dx, dy) and
// dz/dIm(c) = (ex, ey). Each formula's map is z^2 with its real part's sign turned by su and
// its imaginary part's by sv (the signs the absolute values take, +1 at a fold), so that the
// Jacobian of its square is the complex product by 2 z, each part's sign turned likewise:
//   column <- (su Re(2 z column), sv Im(2 z column)) + (one, 0) or (0, one).
//   burning-ship   su = 1,            sv = sgn x sgn y
//   tricorn        su = 1,            sv = -1
//   celtic         su = sgn Re z^2,   sv = 1
//   buffalo        su = sgn Re z^2,   sv = sgn x sgn y
//   perpendicular  su = 1,            sv = sgn y
template <FormulaKind F, typename A, typename T>
[[gnu::always_inline]] inline void derivativeUpdate(const A& a, const T& x, const T& y, const T& xx, const T& yy,
                                                    T& dx, T& dy, T& ex, T& ey, const T& one, const T& power,
                                                    int32_t d) {
  if constexpr (F == FormulaKind::Mandelbrot) {
    const T t = a.sub(a.mul(x, dx), a.mul(y, dy));
    const T u = a.add(a.mul(x, dy), a.mul(y, dx));
    dx = a.add(a.add(t, t), one);
    dy = a.add(u, u);
  } else if constexpr (F == FormulaKind::Multibrot) {
    T re = a.sub(xx, yy), im = a.mul(a.add(x, x), y);  // z^(D-1), from z^2
    for (int32_t k = 3; k < d; ++k) {
      const T t = a.sub(a.mul(re, x), a.mul(im, y));
      im = a.add(a.mul(re, y), a.mul(im, x));
      re = t;
    }
    const T t = a.sub(a.mul(re, dx), a.mul(im, dy));
    const T u = a.add(a.mul(re, dy), a.mul(im, dx));
    dx = a.add(a.mul(power, t), one);
    dy = a.mul(power, u);
  } else {
    auto su = [&](const T& w) {
      if constexpr (F == FormulaKind::Celtic || F == FormulaKind::Buffalo) {
        return a.flip(a.sub(xx, yy), w);
      } else {
        return w;
      }
    };
    auto sv = [&](const T& w) {
      if constexpr (F == FormulaKind::BurningShip || F == FormulaKind::Buffalo) {
        return a.flip(x, a.flip(y, w));
      } else if constexpr (F == FormulaKind::Tricorn) {
        return a.neg(w);
      } else if constexpr (F == FormulaKind::PerpendicularBurningShip) {
        return a.flip(y, w);
      } else {
        static_assert(F == FormulaKind::Celtic);
        return w;
      }
    };
    const T r1 = a.sub(a.mul(x, dx), a.mul(y, dy)), i1 = a.add(a.mul(x, dy), a.mul(y, dx));
    const T r2 = a.sub(a.mul(x, ex), a.mul(y, ey)), i2 = a.add(a.mul(x, ey), a.mul(y, ex));
    dx = a.add(su(a.add(r1, r1)), one);
    dy = sv(a.add(i1, i1));
    ex = su(a.add(r2, r2));
    ey = a.add(sv(a.add(i2, i2)), one);
  }
}

// Calls fn with the formula's kind as a template argument: fn(std::integral_constant<...>).
template <typename Fn>
decltype(auto) withFormula(FormulaKind kind, Fn&& fn) {
  switch (kind) {
    case FormulaKind::Multibrot:
      return fn(std::integral_constant<FormulaKind, FormulaKind::Multibrot>{});
    case FormulaKind::BurningShip:
      return fn(std::integral_constant<FormulaKind, FormulaKind::BurningShip>{});
    case FormulaKind::Tricorn:
      return fn(std::integral_constant<FormulaKind, FormulaKind::Tricorn>{});
    case FormulaKind::Celtic:
      return fn(std::integral_constant<FormulaKind, FormulaKind::Celtic>{});
    case FormulaKind::Buffalo:
      return fn(std::integral_constant<FormulaKind, FormulaKind::Buffalo>{});
    case FormulaKind::PerpendicularBurningShip:
      return fn(std::integral_constant<FormulaKind, FormulaKind::PerpendicularBurningShip>{});
    case FormulaKind::Mandelbrot:
      break;
  }
  return fn(std::integral_constant<FormulaKind, FormulaKind::Mandelbrot>{});
}
