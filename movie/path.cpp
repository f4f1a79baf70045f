// The path of views in MPFR, and the keyframes that serve it.
#include "movie/path.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "movie/picture.h"
#include "render/deep.h"
#include "render/mapping.h"

namespace {

// An MPFR number that frees itself.
class Real {
 public:
  explicit Real(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
  Real(const Real& other) {
    mpfr_init2(value_, mpfr_get_prec(other.value_));
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  Real& operator=(const Real&) = delete;
  ~Real() { mpfr_clear(value_); }
  mpfr_ptr operator*() { return value_; }
  mpfr_srcptr operator*() const { return value_; }

 private:
  mpfr_t value_;
};

// The decimal with the significant digits asked for, without trailing zeros.
std::string decimalOf(const Real& value, int digits) {
  if (mpfr_zero_p(*value)) return "0";
  char* text = nullptr;
  mpfr_asprintf(&text, "%.*Rg", digits, *value);
  std::string out = text;
  mpfr_free_str(text);
  return out;
}

// The value of the view's decimal, rounded to the number's precision.
void setReal(Real& out, const RenderView& view, ViewValue which) {
  mpfr_set_str(*out, decimalOf(view, which).c_str(), 10, MPFR_RNDN);
}

// b + (a - b) w: the share w of the way back from b to a, at the bits of out.
void towards(Real& out, const Real& a, const Real& b, const Real& w) {
  mpfr_sub(*out, *a, *b, MPFR_RNDN);
  mpfr_mul(*out, *out, *w, MPFR_RNDN);
  mpfr_add(*out, *out, *b, MPFR_RNDN);
}

// A stop's numbers at the movie's precision.
struct Point {
  Real x, y, zoom, jx, jy;
  explicit Point(mpfr_prec_t bits) : x(bits), y(bits), zoom(bits), jx(bits), jy(bits) {}
};

// The optimal path for pan and zoom (van Wijk and Nuij, "Smooth and efficient zooming and
// panning", 2003) from a segment's shallower end H to its deeper end D: with w the span of
// the shorter side and u the distance travelled from H's centre towards D's,
//   w(s) = wH cosh(r0) / cosh(rho s + r0),
//   u(s) = wH / rho^2 (cosh(r0) tanh(rho s + r0) - sinh(r0)),  s from 0 to (r1 - r0) / rho.
// Where r0 >= 0 the span only shrinks from H to D (D's centre is well inside H): the path is
// then followed by its zoom, u(w) = (w sqrt(X^2 - 1) - wH sinh r0) / rho^2, X = wH cosh r0 / w,
// so that each doubling takes the same time and keyframes serve it. Otherwise it zooms out
// until both are on the screen, pans and zooms in, followed by s.
struct Optimal {
  Real wH, u1, r0, length;  // length: (r1 - r0) / rho
  bool monotone = true;
  explicit Optimal(mpfr_prec_t bits) : wH(bits), u1(bits), r0(bits), length(bits) {}
};
constexpr double Rho = 1.4142135623730951;  // the paper's trade of zooming against panning

struct Segment {
  const RenderView* a = nullptr;
  const RenderView* b = nullptr;
  const Point* pa = nullptr;
  const Point* pb = nullptr;
  double doublings = 0.0;  // log2(zb / za)
  double weight = 1.0;     // its share of the movie's time
  const Optimal* optimal = nullptr;  // null where the centres are the same: a plain zoom
  // Followed by the share of its time rather than by the doublings: a pan, or an optimal
  // path that zooms out and in again.
  bool byShare() const { return doublings == 0.0 || (optimal != nullptr && !optimal->monotone); }
};

class Path {
 public:
  Path(const MovieSettings& settings) : settings_(settings) {
    // Enough bits for the deepest stop's pixels and some: every centre the path forms is a
    // stop's plus a difference of stops times a share known to its own relative precision.
    long deepest = 0;
    for (const RenderView& stop : settings.stops) {
      Real z(128);
      setReal(z, stop, ViewValue::Zoom);
      deepest = std::max(deepest, static_cast<long>(mpfr_get_exp(*z)));
    }
    bits_ = 128 + deepest;
    for (const RenderView& stop : settings.stops) {
      points_.emplace_back(bits_);
      Point& p = points_.back();
      setReal(p.x, stop, ViewValue::CentreX);
      setReal(p.y, stop, ViewValue::CentreY);
      setReal(p.zoom, stop, ViewValue::Zoom);
      setReal(p.jx, stop, ViewValue::JuliaX);
      setReal(p.jy, stop, ViewValue::JuliaY);
    }
    for (size_t s = 0; s + 1 < settings.stops.size(); ++s) {
      Segment g;
      g.a = &settings.stops[s], g.b = &settings.stops[s + 1];
      g.pa = &points_[s], g.pb = &points_[s + 1];
      Real ratio(Near);
      mpfr_div(*ratio, *g.pb->zoom, *g.pa->zoom, MPFR_RNDN);
      mpfr_log2(*ratio, *ratio, MPFR_RNDN);
      g.doublings = mpfr_get_d(*ratio, MPFR_RNDN);
      g.weight = std::max(std::fabs(g.doublings), 1.0);
      if (mpfr_cmp(*g.pa->x, *g.pb->x) != 0 || mpfr_cmp(*g.pa->y, *g.pb->y) != 0) {
        optimals_.push_back(std::make_unique<Optimal>(bits_));
        g.optimal = optimals_.back().get();
        optimalOf(g, *optimals_.back());
        if (!g.optimal->monotone) {
          // Its time as a plain zoom's of the same length: ln 2 / rho a doubling.
          g.weight = std::max(mpfr_get_d(*g.optimal->length, MPFR_RNDN) * Rho / std::log(2.0), 1.0);
        }
      }
      // A leg of a given time takes it, whatever its length.
      if (settings.times.size() == settings.stops.size()) g.weight = settings.times[s + 1] - settings.times[s];
      segments_.push_back(g);
    }
  }

  const std::vector<Segment>& segments() const { return segments_; }

  // Whether the view's pixels reach the point: at most half the rows and half the columns
  // from its centre.
  bool shows(const RenderView& view, const RenderView& point) const {
    Real x(bits_), y(bits_);
    setReal(x, point, ViewValue::CentreX);
    setReal(y, point, ViewValue::CentreY);
    double row = 0.0, column = 0.0;
    placeOf(view, *x, *y, bits_, row, column);
    // The centre is at the place (H / 2, W / 2), (0, 0) the top-left pixel's own point.
    return row >= 0.0 && row <= view.height && column >= 0.0 && column <= view.width;
  }

  // The view of segment s at the zoom e doublings from its start (any e, even outside it),
  // its zoom times the factor; where it is followed by its share of time, e is that share.
  RenderView viewAt(const Segment& g, double e, double zoomFactor = 1.0) const {
    if (g.optimal != nullptr) return optimalViewAt(g, e, zoomFactor);
    const double t = g.doublings != 0.0 ? e / g.doublings : e;
    if (t == 0.0 && zoomFactor == 1.0) return withLimit(*g.a, g, 0.0);
    if (t == 1.0 && zoomFactor == 1.0) return withLimit(*g.b, g, 1.0);
    // The zoom and the share u of the way back from Cb to Ca need only their own relative
    // precision: c = Cb + (Ca - Cb) u, where u is about za / z, is then as exact as the
    // pixels of zoom z need (the full bits go to the centres alone).
    Real z(Near), u(Near), v(Near), cx(bits_), cy(bits_);
    mpfr_set_d(*u, g.doublings != 0.0 ? e : 0.0, MPFR_RNDN);
    mpfr_exp2(*u, *u, MPFR_RNDN);
    mpfr_mul(*z, *g.pa->zoom, *u, MPFR_RNDN);
    if (std::fabs(g.doublings) < 1e-12) {
      // Equal zooms: a straight pan.
      mpfr_set_d(*u, 1.0 - t, MPFR_RNDN);
    } else {
      // A zoom about the point that stays still: u = (q - r) / (1 - r) with q = za / z and
      // r = za / zb, which is 1 at q = 1 and 0 at q = r; as (2^(D - e) - 1) / (2^D - 1), D
      // the segment's doublings, so that no digits cancel near either end.
      auto powerLessOne = [&](Real& out, double x) {
        mpfr_const_log2(*out, MPFR_RNDN);
        mpfr_mul_d(*out, *out, x, MPFR_RNDN);
        mpfr_expm1(*out, *out, MPFR_RNDN);
      };
      powerLessOne(u, g.doublings - e);
      powerLessOne(v, g.doublings);
      mpfr_div(*u, *u, *v, MPFR_RNDN);
    }
    towards(cx, g.pa->x, g.pb->x, u);
    towards(cy, g.pa->y, g.pb->y, u);
    return viewThere(g, cx, cy, z, zoomFactor, t);
  }

  // Where frame pixels fall in a keyframe's pixels.
  FrameSource sourceIn(const RenderView& frame, const MoviePiece& key, double weight) const {
    const PixelMap m = pixelMapOf(frame, key.view, bits_);
    FrameSource s;
    s.weight = weight;
    s.row0 = m.row0, s.column0 = m.column0;
    s.scale = m.rowDown, s.rowAcross = m.rowAcross, s.columnDown = m.columnDown, s.columnScale = m.columnAcross;
    return s;
  }

 private:
  // The span of the shorter side of a view of that zoom.
  static void spanOf(Real& out, const Real& zoom) { shorterSpanOf(*zoom, *out); }

  void optimalOf(const Segment& g, Optimal& o) const {
    const bool inwards = g.doublings >= 0.0;
    const Point& h = inwards ? *g.pa : *g.pb;
    const Point& d = inwards ? *g.pb : *g.pa;
    Real wD(bits_), dx(bits_), dy(bits_), b(bits_), t(bits_), rho2(bits_), r1(bits_);
    spanOf(o.wH, h.zoom);
    spanOf(wD, d.zoom);
    mpfr_sub(*dx, *d.x, *h.x, MPFR_RNDN);
    mpfr_sub(*dy, *d.y, *h.y, MPFR_RNDN);
    mpfr_hypot(*o.u1, *dx, *dy, MPFR_RNDN);
    mpfr_set_d(*rho2, Rho * Rho, MPFR_RNDN);
    // b_i = (wD^2 - wH^2 -+ rho^4 u1^2) / (2 w_i rho^2 u1), r_i = asinh(-b_i).
    auto r = [&](Real& out, const Real& w, int sign) {
      mpfr_sqr(*b, *wD, MPFR_RNDN);
      mpfr_sqr(*t, *o.wH, MPFR_RNDN);
      mpfr_sub(*b, *b, *t, MPFR_RNDN);
      mpfr_mul(*t, *rho2, *o.u1, MPFR_RNDN);
      mpfr_sqr(*t, *t, MPFR_RNDN);
      if (sign > 0)
        mpfr_add(*b, *b, *t, MPFR_RNDN);
      else
        mpfr_sub(*b, *b, *t, MPFR_RNDN);
      mpfr_mul(*t, *w, *rho2, MPFR_RNDN);
      mpfr_mul(*t, *t, *o.u1, MPFR_RNDN);
      mpfr_mul_2ui(*t, *t, 1, MPFR_RNDN);
      mpfr_div(*b, *b, *t, MPFR_RNDN);
      mpfr_neg(*b, *b, MPFR_RNDN);
      mpfr_asinh(*out, *b, MPFR_RNDN);
    };
    r(o.r0, o.wH, 1);
    r(r1, wD, -1);
    mpfr_sub(*o.length, *r1, *o.r0, MPFR_RNDN);
    mpfr_div_d(*o.length, *o.length, Rho, MPFR_RNDN);
    o.monotone = mpfr_sgn(*o.r0) >= 0;
  }

  // The optimal path's view: e doublings from the start, or the share e of the way when it
  // zooms out and in again.
  RenderView optimalViewAt(const Segment& g, double e, double zoomFactor) const {
    const Optimal& o = *g.optimal;
    const bool inwards = g.doublings >= 0.0;
    const double t = g.byShare() ? e : e / g.doublings;
    if (t == 0.0 && zoomFactor == 1.0) return withLimit(*g.a, g, 0.0);
    if (t == 1.0 && zoomFactor == 1.0) return withLimit(*g.b, g, 1.0);
    const Point& h = inwards ? *g.pa : *g.pb;
    const Point& d = inwards ? *g.pb : *g.pa;
    Real w(bits_), u(bits_), x(bits_), a(bits_), c(bits_), sh(bits_), z(bits_);
    mpfr_cosh(*c, *o.r0, MPFR_RNDN);
    mpfr_sinh(*sh, *o.r0, MPFR_RNDN);
    if (!g.byShare()) {
      // Doublings from H: w = wH 2^-eH, X = cosh(r0) 2^eH. Shallower than H (a keyframe
      // for H's frames) the path goes on as a zoom about H's centre.
      const double eH = inwards ? e : e - g.doublings;
      mpfr_set_d(*a, eH, MPFR_RNDN);
      mpfr_exp2(*a, *a, MPFR_RNDN);
      mpfr_div(*w, *o.wH, *a, MPFR_RNDN);
      mpfr_mul(*x, *c, *a, MPFR_RNDN);
      mpfr_sqr(*x, *x, MPFR_RNDN);
      mpfr_sub_ui(*x, *x, 1, MPFR_RNDN);
      mpfr_sqrt(*x, *x, MPFR_RNDN);
      mpfr_mul(*u, *w, *x, MPFR_RNDN);
      mpfr_mul(*a, *o.wH, *sh, MPFR_RNDN);
      mpfr_sub(*u, *u, *a, MPFR_RNDN);
      mpfr_div_d(*u, *u, Rho * Rho, MPFR_RNDN);
      if (eH < 0.0) mpfr_set_zero(*u, 1);
    } else {
      // A = rho s + r0 at the share of the length from H.
      mpfr_mul_d(*a, *o.length, inwards ? t : 1.0 - t, MPFR_RNDN);
      mpfr_mul_d(*a, *a, Rho, MPFR_RNDN);
      mpfr_add(*a, *a, *o.r0, MPFR_RNDN);
      mpfr_cosh(*x, *a, MPFR_RNDN);
      mpfr_mul(*w, *o.wH, *c, MPFR_RNDN);
      mpfr_div(*w, *w, *x, MPFR_RNDN);
      mpfr_tanh(*x, *a, MPFR_RNDN);
      mpfr_mul(*u, *c, *x, MPFR_RNDN);
      mpfr_sub(*u, *u, *sh, MPFR_RNDN);
      mpfr_mul(*u, *u, *o.wH, MPFR_RNDN);
      mpfr_div_d(*u, *u, Rho * Rho, MPFR_RNDN);
    }
    // The centre: H's moved the share u / u1 of the way to D's.
    mpfr_div(*u, *u, *o.u1, MPFR_RNDN);
    Real cx(bits_), cy(bits_);
    towards(cx, d.x, h.x, u);
    towards(cy, d.y, h.y, u);
    zoomOfShorterSpan(*w, *z);
    return viewThere(g, cx, cy, z, zoomFactor, t);
  }

  // The segment's view with that centre and zoom (times the factor), its Julia constant the
  // share t of the way, each decimal with digits enough for the pixels of its depth and some.
  RenderView viewThere(const Segment& g, const Real& cx, const Real& cy, Real& z, double zoomFactor,
                       double t) const {
    const int digits = 20 + std::max(0, static_cast<int>(std::ceil(std::log10(2.0) * mpfr_get_exp(*z))));
    RenderView view = *g.a;
    setViewValue(view, ViewValue::CentreX, decimalOf(cx, digits));
    setViewValue(view, ViewValue::CentreY, decimalOf(cy, digits));
    mpfr_mul_d(*z, *z, zoomFactor, MPFR_RNDN);
    setViewValue(view, ViewValue::Zoom, decimalOf(z, 20));
    if (g.a->julia || g.b->julia) {
      Real jx(bits_), jy(bits_), w(bits_);
      mpfr_set_d(*w, 1.0 - t, MPFR_RNDN);
      towards(jx, g.pa->jx, g.pb->jx, w);
      towards(jy, g.pa->jy, g.pb->jy, w);
      view.julia = true;
      setViewValue(view, ViewValue::JuliaX, decimalOf(jx, digits));
      setViewValue(view, ViewValue::JuliaY, decimalOf(jy, digits));
    }
    return withLimit(view, g, t);
  }

  RenderView withLimit(RenderView view, const Segment& g, double t) const {
    if (settings_.limit) {
      view.limit = *settings_.limit;
    } else {
      const double l = g.a->limit + (g.b->limit - g.a->limit) * std::clamp(t, 0.0, 1.0);
      view.limit = static_cast<int32_t>(std::lround(l));
    }
    return view;
  }

  const MovieSettings& settings_;
  // The precision of zooms, shares and steps: relative, whatever the depth.
  static constexpr mpfr_prec_t Near = 128;
  mpfr_prec_t bits_ = 128;
  std::vector<Point> points_;  // complete before the segments point into it
  std::vector<Segment> segments_;
  std::vector<std::unique_ptr<Optimal>> optimals_;
};

static_assert(2 * MaxKeyedSide + 2 * KeyMargin <= MaxPictureSide, "the widest keyframe is read back");
static_assert(2 * MaxKeyedSide + 2 * KeyMargin <= MaxRenderSide, "every keyframe can be drawn again as a still");

// Whether every sample of the frame's pixels lies inside the keyframe, neighbours and all:
// the frame's corners, half a pixel beyond its outer pixels' points, do.
bool covers(const FrameSource& s, const MovieSettings& settings, const MoviePiece& key) {
  for (const double r : {-0.5, settings.height - 0.5})
    for (const double k : {-0.5, settings.width - 0.5}) {
      const double row = s.row0 + r * s.scale + k * s.rowAcross;
      const double column = s.column0 + r * s.columnDown + k * s.columnScale;
      if (!(row >= 0.0 && row <= key.height - 1.0 && column >= 0.0 && column <= key.width - 1.0)) return false;
    }
  return true;
}

std::string numbered(const char* kind, size_t n) {
  char name[40];
  std::snprintf(name, sizeof name, "%s-%06zu.png", kind, n);
  return name;
}

// Gives the deep pieces of each zoom the reference at its deeper stop, where they show it. A
// reference is shared only by the pieces it gives at most twice their own bits: the deepest
// pieces share one, those under half its depth the next one down, and so on (each costs at
// most half the one before), and a piece that no reference of the point serves so (where the
// point's own digits ask more) is drawn from its own centre.
void shareReferences(const Path& path, MoviePlan& plan, const std::vector<size_t>& segmentOf) {
  const std::vector<Segment>& segments = path.segments();
  for (size_t s = 0; s < segments.size(); ++s) {
    const Segment& g = segments[s];
    if (g.doublings == 0.0) continue;  // a pan has no deeper end (an optimal path's has one)
    const RenderView& end = g.doublings > 0 ? *g.b : *g.a;
    std::vector<size_t> left;
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
      const RenderView& view = plan.pieces[i].view;
      if (segmentOf[i] == s && drawsDeep(view) && view.julia == end.julia && path.shows(view, end))
        left.push_back(i);
    }
    while (!left.empty()) {
      // The depth of the deepest picture left, the digits of the point alone (the pictures'
      // own digits place their pixels, at their own bits).
      long bits = digitBits(end);
      for (const size_t i : left) bits = std::max(bits, depthBits(plan.pieces[i].view));
      std::vector<size_t> sharing, rest;
      for (const size_t i : left)
        (bits <= mostReferenceBits(plan.pieces[i].view) ? sharing : rest).push_back(i);
      if (sharing.empty()) break;
      left = std::move(rest);
      RenderView point = end;
      point.limit = 1;
      for (const size_t i : sharing) point.limit = std::max(point.limit, plan.pieces[i].view.limit);
      point.referencePrecision = static_cast<int32_t>(bits);
      const auto index = static_cast<int32_t>(plan.references.size());
      plan.references.push_back(point);
      const std::string x = decimalOf(point, ViewValue::CentreX), y = decimalOf(point, ViewValue::CentreY);
      for (const size_t i : sharing) {
        MoviePiece& piece = plan.pieces[i];
        piece.reference = index;
        // The point's own picture at its own bits needs no reference named: it is the
        // renderer's picture of that view.
        if (decimalOf(piece.view, ViewValue::CentreX) == x && decimalOf(piece.view, ViewValue::CentreY) == y &&
            referenceBits(piece.view) == bits)
          continue;
        piece.view.referenceXDecimal = x, piece.view.referenceYDecimal = y;
        piece.view.referencePrecision = static_cast<int32_t>(bits);
      }
    }
  }
  // A frame that is a piece of its own shows that piece's view.
  for (MovieFrame& frame : plan.frames)
    if (frame.sources.size() == 1 && frame.sources[0].scale == 1.0 &&
        !plan.pieces[static_cast<size_t>(frame.sources[0].piece)].keyframe)
      frame.view = plan.pieces[static_cast<size_t>(frame.sources[0].piece)].view;
}

// The turn of the movie at the share of its path: the stops' own and the share of
// --rotate-by's, formed in MPFR and written with digits to spare.
std::string turnAt(const MovieSettings& settings, double along) {
  Real turn(256), by(256);
  const std::string& base = settings.stops.front().rotationDecimal;
  mpfr_set_str(*turn, base.empty() ? "0" : base.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(*by, settings.rotateBy.c_str(), 10, MPFR_RNDN);
  mpfr_mul_d(*by, *by, along, MPFR_RNDN);
  mpfr_add(*turn, *turn, *by, MPFR_RNDN);
  return decimalOf(turn, 20);
}

// Whether two decimals (empty: none) are one value.
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  Real x(4096), y(4096);
  mpfr_set_str(*x, a.empty() ? "0" : a.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(*y, b.empty() ? "0" : b.c_str(), 10, MPFR_RNDN);
  return mpfr_equal_p(*x, *y) != 0;
}

}  // namespace

std::string pathFault(const MovieSettings& settings) {
  if (settings.stops.empty()) return "";
  const RenderView& first = settings.stops.front();
  for (const RenderView& stop : settings.stops) {
    if (!sameValue(stop.rotationDecimal, first.rotationDecimal))
      return "the views are turned differently (rotate " + (first.rotationDecimal.empty() ? "0" : first.rotationDecimal) +
             " and " + (stop.rotationDecimal.empty() ? "0" : stop.rotationDecimal) +
             "): a movie keeps one turn along its path (--rotate sets it, --rotate-by turns it on the way)";
    if (stop.stretchDecimal.empty() != first.stretchDecimal.empty() ||
        !sameValue(stop.stretchDecimal, first.stretchDecimal) ||
        !sameValue(stop.stretchAngleDecimal, first.stretchAngleDecimal))
      return "the views are stretched differently: a movie keeps one stretch along its path (--stretch sets it)";
  }
  if (!settings.rotateBy.empty() && !isRotation(turnAt(settings, 1.0)))
    return "the views' turn and --rotate-by " + settings.rotateBy + " together pass 360000 degrees";
  return "";
}

std::pair<int32_t, int32_t> keyframeSize(const MovieSettings& settings) {
  if (settings.rotateBy.empty())
    return {2 * settings.width + 2 * KeyMargin, 2 * settings.height + 2 * KeyMargin};
  // Twice the diagonal: the frame at its keyframe's step, turned any way about the middle.
  const auto diagonal = static_cast<int32_t>(
      std::ceil(std::hypot(static_cast<double>(settings.width), static_cast<double>(settings.height))));
  const int32_t side = 2 * diagonal + 2 * KeyMargin;
  return {side, side};
}

double eased(double share) {
  // The speed rises evenly over the first EaseShare of the time, stays, and falls evenly
  // over the last: the movie starts and ends at rest, without a jolt in its speed.
  constexpr double EaseShare = 0.1;
  constexpr double top = 1.0 / (1.0 - EaseShare);
  if (share < EaseShare) return top * share * share / (2.0 * EaseShare);
  if (share > 1.0 - EaseShare) return 1.0 - top * (1.0 - share) * (1.0 - share) / (2.0 * EaseShare);
  return top * (share - EaseShare / 2.0);
}

int32_t keyframesPayAt(const MovieSettings& settings) {
  const int64_t pixels = int64_t{settings.width} * settings.height;
  const int32_t unturned = pixels < int64_t{640} * 360 ? 3 : pixels < int64_t{960} * 540 ? 4 : 5;
  // A turning movie's keyframes are squares over the frame's diagonal: they pay later.
  const auto [w, h] = keyframeSize(settings);
  const double more = static_cast<double>(w) * h / (4.0 * static_cast<double>(pixels));
  return std::max<int32_t>(unturned, static_cast<int32_t>(std::lround(unturned * more)));
}

int32_t frameCount(const MovieSettings& settings) {
  // A timed movie has a frame at every 1 / fps from 0 to its last second, both included, so
  // that a view whose time falls on a frame is that frame.
  if (!settings.times.empty())
    return std::max<int32_t>(2, static_cast<int32_t>(std::lround(settings.times.back() * settings.fps)) + 1);
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(settings.seconds * settings.fps)));
}

MoviePlan planMovie(const MovieSettings& settings) {
  Path path(settings);
  const std::vector<Segment>& segments = path.segments();
  double total = 0.0;
  for (const Segment& g : segments) total += g.weight;
  const int32_t frames = frameCount(settings);
  MoviePlan plan;
  std::vector<size_t> segmentOf;                     // each piece's
  std::map<std::pair<size_t, long>, int32_t> keyOf;  // (segment, level) -> piece
  // Each frame's segment and doublings into it, and the level of those keyframes could serve.
  struct Place {
    size_t s = 0;
    double e = 0.0;
    double along = 0.0;
    bool keyable = false;
    long level = 0;
  };
  std::vector<Place> places;
  std::map<std::pair<size_t, long>, int32_t> framesAt;  // (segment, level) -> frames
  const int32_t payAt = keyframesPayAt(settings);
  for (int32_t f = 0; f < frames; ++f) {
    // The frame's place: a segment and the doublings into it (for a pan, whose zoom does
    // not change, the share of it, as viewAt takes it); the first and last frames exactly
    // on the stops.
    size_t s = 0;
    double e = 0.0;
    double along = f == 0 ? 0.0 : 1.0;  // the share of the movie's path, as its turn follows it
    auto into = [&](double share) { return segments[s].byShare() ? share : segments[s].doublings * share; };
    if (f > 0 && f == frames - 1) {
      s = segments.size() - 1, e = into(1.0);
    } else if (f > 0) {
      const double share = static_cast<double>(f) / (frames - 1);
      if (settings.times.size() == settings.stops.size()) {
        // The frame's own second, compared with the stops' as given: a frame on a stop's
        // time is that stop's view exactly.
        const std::vector<double>& times = settings.times;
        const double time = settings.ease ? times.back() * eased(share) : static_cast<double>(f) / settings.fps;
        along = std::min(time / times.back(), 1.0);
        while (s + 1 < segments.size() && time >= times[s + 1]) ++s;
        e = into(std::clamp((time - times[s]) / segments[s].weight, 0.0, 1.0));
      } else {
        along = settings.ease ? eased(share) : share;
        double at = total * along;
        while (s + 1 < segments.size() && at >= segments[s].weight) at -= segments[s].weight, ++s;
        e = into(std::min(at / segments[s].weight, 1.0));
      }
    }
    const Segment& g = segments[s];
    Place place{s, e, along, !settings.exact && !g.byShare() && std::fabs(g.doublings) >= 1.0, 0};
    // Levels count doublings up from the shallower end; a frame on a doubling needs that
    // keyframe alone, which the frames below it need too.
    if (place.keyable) {
      const double level = g.doublings > 0 ? e : e - g.doublings;
      place.level = static_cast<long>(std::floor(level));
      if (place.level > 0 && level == static_cast<double>(place.level)) --place.level;
      ++framesAt[{s, place.level}];
    }
    places.push_back(place);
  }
  for (int32_t f = 0; f < frames; ++f) {
    const size_t s = places[static_cast<size_t>(f)].s;
    const double e = places[static_cast<size_t>(f)].e;
    const double along = places[static_cast<size_t>(f)].along;
    const Segment& g = segments[s];
    MovieFrame frame;
    frame.view = path.viewAt(g, e);
    frame.view.width = settings.width;
    frame.view.height = settings.height;
    if (!settings.rotateBy.empty() && along > 0.0) frame.view.rotationDecimal = turnAt(settings, along);
    bool keyed = places[static_cast<size_t>(f)].keyable;
    // Where the zoom passes a doubling in fewer frames than a keyframe costs, each frame is
    // cheaper drawn on its own.
    const bool fast = keyed && !settings.keyframes && framesAt[{s, places[static_cast<size_t>(f)].level}] < payAt;
    keyed = keyed && !fast;
    if (keyed) {
      // Levels count doublings up from the shallower end.
      const double level = g.doublings > 0 ? e : e - g.doublings;
      const long j = static_cast<long>(std::floor(level));
      const double u = level - j;
      std::vector<std::pair<long, MoviePiece>> made;  // keyframes this frame would add
      bool fits = true;
      for (int i = 0; i < 2 && fits; ++i) {
        const double weight = i == 0 ? 1.0 - u : u;
        if (weight == 0.0) continue;
        const long k = j + i;
        const auto found = keyOf.find({s, k});
        MoviePiece key;
        int32_t piece = 0;
        if (found != keyOf.end()) {
          piece = found->second;
          key = plan.pieces[static_cast<size_t>(piece)];
        } else {
          // The frame one doubling shallower at twice the size and a few pixels more, at
          // the step of level k; the pixels more keep the samples of its edge inside.
          const double keyLevel = static_cast<double>(k - 1);
          const double shallow = g.doublings > 0 ? 0.0 : g.doublings;
          std::tie(key.width, key.height) = keyframeSize(settings);
          const int32_t shorter = std::min(settings.width, settings.height);
          key.view = path.viewAt(g, keyLevel + shallow, 2.0 * shorter / std::min(key.width, key.height));
          // Turning over the movie, a keyframe is drawn at the turn of the frame that first
          // needs it; the frames about it, turned a little more or less, lie inside it still.
          key.view.rotationDecimal = frame.view.rotationDecimal;
          key.view.limit = path.viewAt(g, keyLevel + 1 + shallow).limit;
          key.view.width = key.width;
          key.view.height = key.height;
          key.keyframe = true;
          piece = static_cast<int32_t>(plan.pieces.size() + made.size());
          key.name = numbered("key", static_cast<size_t>(piece));
          made.emplace_back(k, key);
        }
        FrameSource source = path.sourceIn(frame.view, key, weight);
        source.piece = piece;
        fits = covers(source, settings, key);
        frame.sources.push_back(source);
      }
      if (!fits) {
        frame.sources.clear();
      } else {
        for (auto& [k, key] : made) {
          keyOf.emplace(std::pair{s, k}, static_cast<int32_t>(plan.pieces.size()));
          plan.pieces.push_back(std::move(key));
          segmentOf.push_back(s);
        }
      }
    }
    if (!frame.sources.empty()) ++plan.keyedFrames;
    if (frame.sources.empty() && fast) ++plan.fastFrames;
    if (frame.sources.empty()) {
      MoviePiece own;
      own.view = frame.view;
      own.width = settings.width;
      own.height = settings.height;
      own.name = numbered("frame", static_cast<size_t>(f));
      FrameSource whole;
      whole.piece = static_cast<int32_t>(plan.pieces.size());
      whole.weight = 1.0;
      frame.sources.push_back(whole);
      plan.pieces.push_back(own);
      segmentOf.push_back(s);
    }
    plan.frames.push_back(frame);
  }
  shareReferences(path, plan, segmentOf);
  return plan;
}
