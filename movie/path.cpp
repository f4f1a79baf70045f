// The path of views in MPFR, and the keyframes that serve it.
#include "movie/path.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "movie/picture.h"
#include "render/deep.h"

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

// A stop's numbers at the movie's precision.
struct Point {
  Real x, y, zoom, jx, jy;
  explicit Point(mpfr_prec_t bits) : x(bits), y(bits), zoom(bits), jx(bits), jy(bits) {}
};

struct Segment {
  const RenderView* a = nullptr;
  const RenderView* b = nullptr;
  const Point* pa = nullptr;
  const Point* pb = nullptr;
  double doublings = 0.0;  // log2(zb / za)
  double weight = 1.0;     // its share of the movie's time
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
      segments_.push_back(g);
    }
  }

  const std::vector<Segment>& segments() const { return segments_; }

  // Whether the view's pixels reach the point: at most half the rows and half the columns
  // from its centre.
  bool shows(const RenderView& view, const RenderView& point) const {
    Real step(bits_), d(bits_), c(bits_);
    setReal(step, view, ViewValue::Zoom);
    mpfr_d_div(*step, 0.024 * 180.0 / std::min(view.width, view.height), *step, MPFR_RNDN);
    auto within = [&](ViewValue which, int32_t pixels) {
      setReal(d, point, which);
      setReal(c, view, which);
      mpfr_sub(*d, *d, *c, MPFR_RNDN);
      mpfr_abs(*d, *d, MPFR_RNDN);
      mpfr_mul_d(*c, *step, pixels / 2.0, MPFR_RNDN);
      return mpfr_lessequal_p(*d, *c) != 0;
    };
    return within(ViewValue::CentreX, view.height) && within(ViewValue::CentreY, view.width);
  }

  // The view of segment s at the zoom e doublings from its start (any e, even outside it),
  // its zoom times the factor; on a pan, whose zoom stays, e is the share of the segment.
  RenderView viewAt(const Segment& g, double e, double zoomFactor = 1.0) const {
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
    // a + (b - a) w, at the bits of a and b.
    auto between = [&](Real& out, const Real& a, const Real& b, const Real& w) {
      mpfr_sub(*out, *a, *b, MPFR_RNDN);
      mpfr_mul(*out, *out, *w, MPFR_RNDN);
      mpfr_add(*out, *out, *b, MPFR_RNDN);
    };
    between(cx, g.pa->x, g.pb->x, u);
    between(cy, g.pa->y, g.pb->y, u);
    // Digits enough for the pixels of this depth, and some.
    const int digits = 20 + std::max(0, static_cast<int>(std::ceil(std::log10(2.0) * mpfr_get_exp(*z))));
    RenderView view = *g.a;
    setViewValue(view, ViewValue::CentreX, decimalOf(cx, digits));
    setViewValue(view, ViewValue::CentreY, decimalOf(cy, digits));
    mpfr_mul_d(*z, *z, zoomFactor, MPFR_RNDN);
    setViewValue(view, ViewValue::Zoom, decimalOf(z, 20));
    if (g.a->julia || g.b->julia) {
      Real jx(bits_), jy(bits_), w(bits_);
      mpfr_set_d(*w, 1.0 - t, MPFR_RNDN);
      between(jx, g.pa->jx, g.pb->jx, w);
      between(jy, g.pa->jy, g.pb->jy, w);
      view.julia = true;
      setViewValue(view, ViewValue::JuliaX, decimalOf(jx, digits));
      setViewValue(view, ViewValue::JuliaY, decimalOf(jy, digits));
    }
    return withLimit(view, g, t);
  }

  // Where frame pixels fall in a keyframe's pixels: the offsets and the scale.
  FrameSource sourceIn(const RenderView& frame, const MoviePiece& key, double weight) const {
    FrameSource s;
    s.weight = weight;
    Real fz(bits_), kz(bits_), fs(bits_), ks(bits_), a(bits_), b(bits_);
    const double shortF = std::min(settings_.width, settings_.height);
    const double shortK = std::min(key.width, key.height);
    setReal(fz, frame, ViewValue::Zoom);
    setReal(kz, key.view, ViewValue::Zoom);
    // step = (0.024 / zoom) * (180 / S), as the renderer's mapping.
    auto step = [&](Real& out, const Real& zoom, double shorter) {
      mpfr_set_d(*out, 0.024, MPFR_RNDN);
      mpfr_div(*out, *out, *zoom, MPFR_RNDN);
      mpfr_mul_d(*out, *out, 180.0 / shorter, MPFR_RNDN);
    };
    step(fs, fz, shortF);
    step(ks, kz, shortK);
    auto origin = [&](Real& out, const RenderView& view, ViewValue centre, const Real& st, int32_t pixels) {
      setReal(out, view, centre);
      Real half(bits_);
      mpfr_mul_d(*half, *st, pixels / 2.0, MPFR_RNDN);
      mpfr_sub(*out, *out, *half, MPFR_RNDN);
    };
    origin(a, frame, ViewValue::CentreX, fs, settings_.height);
    origin(b, key.view, ViewValue::CentreX, ks, key.height);
    mpfr_sub(*a, *a, *b, MPFR_RNDN);
    mpfr_div(*a, *a, *ks, MPFR_RNDN);
    s.row0 = mpfr_get_d(*a, MPFR_RNDN);
    origin(a, frame, ViewValue::CentreY, fs, settings_.width);
    origin(b, key.view, ViewValue::CentreY, ks, key.width);
    mpfr_sub(*a, *a, *b, MPFR_RNDN);
    mpfr_div(*a, *a, *ks, MPFR_RNDN);
    s.column0 = mpfr_get_d(*a, MPFR_RNDN);
    mpfr_div(*a, *fs, *ks, MPFR_RNDN);
    s.scale = mpfr_get_d(*a, MPFR_RNDN);
    return s;
  }

 private:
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
};

static_assert(2 * MaxKeyedSide + 2 * KeyMargin <= MaxPictureSide, "the widest keyframe is read back");
static_assert(2 * MaxKeyedSide + 2 * KeyMargin <= MaxRenderSide, "every keyframe can be drawn again as a still");

// Whether every sample of the frame's pixels lies inside the keyframe, neighbours and all.
bool covers(const FrameSource& s, const MovieSettings& settings, const MoviePiece& key) {
  auto inside = [&](double origin, int32_t framePixels, int32_t keyPixels) {
    const double low = origin - 0.5 * s.scale, high = origin + (framePixels - 0.5) * s.scale;
    return low >= 0.0 && high <= keyPixels - 1.0;
  };
  return inside(s.row0, settings.height, key.height) && inside(s.column0, settings.width, key.width);
}

std::string numbered(const char* kind, size_t n) {
  char name[40];
  std::snprintf(name, sizeof name, "%s-%06zu.png", kind, n);
  return name;
}

// Gives the deep pieces of each zoom the reference at its deeper stop, where they show it.
void shareReferences(const Path& path, MoviePlan& plan, const std::vector<size_t>& segmentOf) {
  const std::vector<Segment>& segments = path.segments();
  for (size_t s = 0; s < segments.size(); ++s) {
    const Segment& g = segments[s];
    if (g.doublings == 0.0) continue;  // a pan has no deeper end
    RenderView point = g.doublings > 0 ? *g.b : *g.a;
    std::vector<size_t> sharing;
    long bits = 0;
    int32_t limit = 1;
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
      const RenderView& view = plan.pieces[i].view;
      if (segmentOf[i] != s || !drawsDeep(view) || view.julia != point.julia || !path.shows(view, point))
        continue;
      sharing.push_back(i);
      bits = std::max(bits, referenceBits(view));
      limit = std::max(limit, view.limit);
    }
    if (sharing.empty()) continue;
    point.limit = limit;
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
  // A frame that is a piece of its own shows that piece's view.
  for (MovieFrame& frame : plan.frames)
    if (frame.sources.size() == 1 && frame.sources[0].scale == 1.0 &&
        !plan.pieces[static_cast<size_t>(frame.sources[0].piece)].keyframe)
      frame.view = plan.pieces[static_cast<size_t>(frame.sources[0].piece)].view;
}

}  // namespace

int32_t frameCount(const MovieSettings& settings) {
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
  for (int32_t f = 0; f < frames; ++f) {
    // The frame's place: a segment and the doublings into it (for a pan, whose zoom does
    // not change, the share of it, as viewAt takes it); the first and last frames exactly
    // on the stops.
    size_t s = 0;
    double e = 0.0;
    auto into = [&](double share) { return segments[s].doublings != 0.0 ? segments[s].doublings * share : share; };
    if (f > 0 && f == frames - 1) {
      s = segments.size() - 1, e = into(1.0);
    } else if (f > 0) {
      double at = total * f / (frames - 1);
      while (s + 1 < segments.size() && at >= segments[s].weight) at -= segments[s].weight, ++s;
      e = into(std::min(at / segments[s].weight, 1.0));
    }
    const Segment& g = segments[s];
    MovieFrame frame;
    frame.view = path.viewAt(g, e);
    frame.view.width = settings.width;
    frame.view.height = settings.height;
    if (!settings.exact && std::fabs(g.doublings) >= 1.0) {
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
          key.width = 2 * settings.width + 2 * KeyMargin;
          key.height = 2 * settings.height + 2 * KeyMargin;
          const int32_t shorter = std::min(settings.width, settings.height);
          key.view = path.viewAt(g, keyLevel + shallow, 2.0 * shorter / (2 * shorter + 2 * KeyMargin));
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
