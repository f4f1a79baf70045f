// The program's own colouring, gradients and their files, and the true-colour colourings.
#include "render/colouring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "gfx/screen.h"
#include "platform/png.h"
#include "platform/printable.h"
#include "render/decimal.h"
#include "render/exactmath.h"
#include "render/gradient.h"

size_t bytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Indexed8:
      return 1;
    case PixelFormat::Count32:
      return 4;
    case PixelFormat::Rgb8:
      return 3;
    case PixelFormat::Rgb16:
      return 6;
  }
  return 1;
}

void coloursOfCounts(const uint32_t* counts, size_t n, int32_t limit, uint8_t* colours) {
  for (size_t i = 0; i < n; ++i) colours[i] = colourOfCount(counts[i], limit);
}

void BandsColouring::colour(const KernelRows& in, size_t n, uint8_t* out) const {
  coloursOfCounts(in.counts, n, limit_, out);
}

void CountsColouring::colour(const KernelRows& in, size_t n, uint8_t* out) const {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = in.counts[i];
    out[4 * i] = static_cast<uint8_t>(c), out[4 * i + 1] = static_cast<uint8_t>(c >> 8);
    out[4 * i + 2] = static_cast<uint8_t>(c >> 16), out[4 * i + 3] = static_cast<uint8_t>(c >> 24);
  }
}

// --- Gradients --------------------------------------------------------------------------
namespace {

Rgb programColour(int index) {
  return {widenComponent(DefaultPalette[3 * index]), widenComponent(DefaultPalette[3 * index + 1]),
          widenComponent(DefaultPalette[3 * index + 2])};
}

struct NamedGradient {
  const char* name;
  const char* stops;  // a gradient file's text; "" for the program's own
};
// Written as gradient files are, so that each reads as one would.
const NamedGradient BuiltIn[] = {
    {"program", ""},
    {"kelp", "0 #071a10\n0.3 #1d6b3a\n0.55 #9ccc65\n0.75 #f4e285\n0.9 #4a2f1b\n"},
    {"ember", "0 #000000\n0.25 #7a0a00\n0.5 #ff6a00\n0.7 #ffd23c\n0.85 #fff4d6\n"},
    {"ocean", "0 #03045e\n0.3 #0077b6\n0.55 #90e0ef\n0.7 #f1faee\n0.85 #e9c46a\n"},
    {"grey", "0 #000000\n0.5 #ffffff\n"},
};

bool hexByte(const std::string& text, size_t at, uint8_t& value) {
  unsigned v = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = text[i];
    v <<= 4;
    if (c >= '0' && c <= '9')
      v |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      v |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v |= static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
  }
  value = static_cast<uint8_t>(v);
  return true;
}

// The lines of a text, without their line ends (a carriage return before one too).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

std::vector<std::string> gradientNames() {
  std::vector<std::string> names;
  for (const NamedGradient& g : BuiltIn) names.emplace_back(g.name);
  return names;
}

bool builtInGradient(const std::string& name, Gradient& gradient) {
  for (const NamedGradient& g : BuiltIn) {
    if (name != g.name) continue;
    gradient.stops.clear();
    if (g.stops[0] == '\0') {
      // Count c is colour c mod 15 + 1: stop i, at i / 15, is colour i + 1.
      for (int i = 0; i < 15; ++i) gradient.stops.push_back({i / 15.0, programColour(i + 1)});
      return true;
    }
    std::string reason;
    return readGradientText(g.stops, gradient, reason);
  }
  return false;
}

bool colourOfText(const std::string& text, Rgb& colour) {
  if (text == "black") return colour = {0, 0, 0}, true;
  if (text == "white") return colour = {255, 255, 255}, true;
  if (text.size() != 7 || text[0] != '#') return false;
  Rgb c;
  if (!hexByte(text, 1, c.r) || !hexByte(text, 3, c.g) || !hexByte(text, 5, c.b)) return false;
  colour = c;
  return true;
}

std::string textOfColour(const Rgb& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

bool readGradientText(const std::string& text, Gradient& gradient, std::string& reason) {
  Gradient g;
  const std::vector<std::string> lines = linesOf(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = trimmed(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    const size_t space = line.find_first_of(" \t");
    if (space == std::string::npos) {
      reason = where + "a stop is a position and a colour, \"0.5 #ff8800\"";
      return false;
    }
    const std::string position = line.substr(0, space);
    const std::string colour = trimmed(line.substr(space));
    char* end = nullptr;
    const double p = std::strtod(position.c_str(), &end);
    if (end != position.c_str() + position.size() || !(p >= 0.0 && p < 1.0)) {
      reason = where + "the position '" + printableText(position, 40) + "' is not a number from 0 up to 1";
      return false;
    }
    if (!g.stops.empty() && !(p > g.stops.back().position)) {
      reason = where + "the positions must rise from stop to stop";
      return false;
    }
    Rgb c;
    if (!colourOfText(colour, c)) {
      reason = where + "the colour '" + printableText(colour, 40) + "' is not #RRGGBB";
      return false;
    }
    g.stops.push_back({p, c});
  }
  if (g.stops.empty()) {
    reason = "no stops: a gradient has one \"POSITION #RRGGBB\" a line";
    return false;
  }
  gradient = g;
  return true;
}

namespace {

// "R G B", each a whole number 0 to 255 in digits, and after them at most a name (the words
// other programs' .map files give a colour): nothing that reads as a fourth number or as
// more of the third ("1 2 3.9", "1 2 3 4").
bool mapColourOf(const std::string& line, int& r, int& g, int& b) {
  size_t at = 0;
  auto component = [&](int& value) {
    at = std::min(line.find_first_not_of(" \t", at), line.size());
    const size_t from = at;
    int v = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - from < 3) v = v * 10 + (line[at++] - '0');
    value = v;
    const bool ended = at == line.size() || line[at] == ' ' || line[at] == '\t';
    return at > from && ended && v <= 255;
  };
  if (!component(r) || !component(g) || !component(b)) return false;
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return true;
  const char next = line[at];
  return !(next >= '0' && next <= '9') && next != '+' && next != '-' && next != '.';
}

}  // namespace

bool readMapText(const std::string& text, Gradient& gradient, std::string& reason) {
  Gradient g;
  const std::vector<std::string> lines = linesOf(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = trimmed(lines[i]);
    if (line.empty()) continue;
    int r = -1, gr = -1, b = -1;
    if (!mapColourOf(line, r, gr, b)) {
      reason = "line " + std::to_string(i + 1) + ": a colour is three whole numbers 0 to 255, \"R G B\"";
      return false;
    }
    if (g.stops.size() == 256) {
      reason = "more than 256 colours";
      return false;
    }
    g.stops.push_back({g.stops.size() / 256.0,
                       {static_cast<uint8_t>(r), static_cast<uint8_t>(gr), static_cast<uint8_t>(b)}});
  }
  if (g.stops.size() != 256) {
    reason = "a .map palette has 256 colours, this one " + std::to_string(g.stops.size());
    return false;
  }
  gradient = g;
  return true;
}

std::string gradientText(const Gradient& gradient) {
  std::string text;
  for (const Gradient::Stop& s : gradient.stops) {
    // The shortest decimal of the position: what the file gave ("0.4"), not its binary noise.
    text += shortestDecimal(s.position) + " " + textOfColour(s.colour) + "\n";
  }
  return text;
}

// --- True colour ----------------------------------------------------------------------
namespace {

double linearOfSrgb(double u) { return u <= 0.04045 ? u / 12.92 : exactPow((u + 0.055) / 1.055, 2.4); }
double srgbOfLinear(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * exactPow(l, 1.0 / 2.4) - 0.055; }

struct Linear {
  float r = 0, g = 0, b = 0;
};

Linear linearOf(const Rgb& c) {
  return {static_cast<float>(linearOfSrgb(c.r / 255.0)), static_cast<float>(linearOfSrgb(c.g / 255.0)),
          static_cast<float>(linearOfSrgb(c.b / 255.0))};
}

// Entries of one pass of the gradient, and of the way back from linear light to sRGB.
constexpr int PassEntries = 4096;
constexpr int SrgbEntries = 4096;
// Samples coloured at once: whole pixels, at least one of the most samples a pixel has.
constexpr size_t ChunkSamples = 1024;
static_assert(ChunkSamples >= MaxSamples * MaxSamples);

class TrueColouring final : public Colouring {
 public:
  TrueColouring(const ColourOptions& o, int32_t limit) : o_(o), limit_(limit) {
    const std::vector<Gradient::Stop>& stops = o.gradient.stops;
    pass_.resize(3 * (PassEntries + 1));
    for (int i = 0; i <= PassEntries; ++i) {
      const double t = static_cast<double>(i % PassEntries) / PassEntries;
      // The stop at or before t (the last one, before the first), and the one after it.
      size_t a = stops.size() - 1;
      for (size_t s = 0; s < stops.size(); ++s)
        if (stops[s].position <= t) a = s;
      const size_t b = (a + 1) % stops.size();
      const double from = stops[a].position;
      double to = stops[b].position;
      if (to <= from) to += 1.0;
      double at = t;
      if (at < from) at += 1.0;
      const double f = to > from ? (at - from) / (to - from) : 0.0;
      auto mix = [&](uint8_t x, uint8_t y) {
        return static_cast<float>(linearOfSrgb((x + (y - x) * f) / 255.0));
      };
      const Rgb& x = stops[a].colour;
      const Rgb& y = stops[b].colour;
      float* entry = &pass_[3 * static_cast<size_t>(i)];
      entry[0] = mix(x.r, y.r), entry[1] = mix(x.g, y.g), entry[2] = mix(x.b, y.b);
    }
    toSrgb_.resize(SrgbEntries + 1);
    for (int i = 0; i <= SrgbEntries; ++i)
      toSrgb_[static_cast<size_t>(i)] = static_cast<float>(srgbOfLinear(static_cast<double>(i) / SrgbEntries));
    for (int i = 0; i < 256; ++i) program_[i] = linearOf(programColour(i));
    // A banded pixel whose samples all have one colour: its bytes as the averaging makes them.
    const size_t samples = static_cast<size_t>(o.samples) * static_cast<size_t>(o.samples);
    if (o.kind == ColouringKind::Bands) {
      std::vector<float> r(samples), g(samples), b(samples);
      for (int i = 0; i < 256; ++i) {
        std::fill(r.begin(), r.end(), program_[i].r);
        std::fill(g.begin(), g.end(), program_[i].g);
        std::fill(b.begin(), b.end(), program_[i].b);
        uint8_t* bytes = uniform_[i];
        pixelBytes(r.data(), g.data(), b.data(), bytes);
      }
    }
    interior_ = linearOf(o.interior);
    logOfScale_ = exactLog2(1.0 + o.scale);
    lookup_.pass = pass_.data();
    lookup_.entries = PassEntries;
    lookup_.scale = o.scale;
    lookup_.offset = o.offset;
    lookup_.limit = limit;
    lookup_.interior[0] = interior_.r, lookup_.interior[1] = interior_.g, lookup_.interior[2] = interior_.b;
  }

  PixelFormat format() const override { return o_.depth == 16 ? PixelFormat::Rgb16 : PixelFormat::Rgb8; }

  void colour(const KernelRows& in, size_t n, uint8_t* out) const override {
    const size_t samples = static_cast<size_t>(o_.samples) * static_cast<size_t>(o_.samples);
    if (o_.kind == ColouringKind::Bands) {
      bandsColour(in, n, out);
      return;
    }
    // The samples' colours a few pixels at a time, the gradient's across vector lanes.
    const bool lanes = !o_.logarithmic;
    const size_t chunk = ChunkSamples / samples;
    float rs[ChunkSamples], gs[ChunkSamples], bs[ChunkSamples];
    for (size_t first = 0; first < n; first += chunk) {
      const size_t pixels = std::min(chunk, n - first);
      const size_t from = first * samples, m = pixels * samples;
      if (lanes) {
        gradientColours(lookup_, in.counts + from, in.smooth + from,
                        o_.kind == ColouringKind::Distance ? in.distance + from : nullptr, m, rs, gs, bs);
      } else {
        for (size_t s = 0; s < m; ++s) {
          const Linear c = sampleColour(in, from + s);
          rs[s] = c.r, gs[s] = c.g, bs[s] = c.b;
        }
      }
      for (size_t p = 0, k = 0; p < pixels; ++p, k += samples) pixelBytes(rs + k, gs + k, bs + k, out);
    }
  }

 private:
  // One pixel's bytes from its samples' colours in linear light: their mean, in sRGB.
  void pixelBytes(const float* rs, const float* gs, const float* bs, uint8_t*& out) const {
    const size_t samples = static_cast<size_t>(o_.samples) * static_cast<size_t>(o_.samples);
    const float share = 1.0f / static_cast<float>(samples);
    float r = 0, g = 0, b = 0;
    for (size_t s = 0; s < samples; ++s) r += rs[s], g += gs[s], b += bs[s];
    const float rgb[3] = {r * share, g * share, b * share};
    for (int i = 0; i < 3; ++i) {
      const double v = srgb(rgb[i]);
      if (o_.depth == 16) {
        const auto w = static_cast<uint16_t>(v * 65535.0 + 0.5);
        *out++ = static_cast<uint8_t>(w >> 8);
        *out++ = static_cast<uint8_t>(w & 0xFF);
      } else {
        *out++ = static_cast<uint8_t>(v * 255.0 + 0.5);
      }
    }
  }

  // Banded samples: most pixels away from the bands' edges have one colour in every sample,
  // whose bytes are known; the others are averaged.
  void bandsColour(const KernelRows& in, size_t n, uint8_t* out) const {
    const size_t samples = static_cast<size_t>(o_.samples) * static_cast<size_t>(o_.samples);
    const size_t bytes = o_.depth == 16 ? 6 : 3;
    float rs[MaxSamples * MaxSamples], gs[MaxSamples * MaxSamples], bs[MaxSamples * MaxSamples];
    for (size_t p = 0; p < n; ++p) {
      const uint32_t* counts = in.counts + p * samples;
      const uint8_t first = colourOfCount(counts[0], limit_);
      size_t s = 1;
      while (s < samples && colourOfCount(counts[s], limit_) == first) ++s;
      if (s == samples) {
        std::memcpy(out, uniform_[first], bytes);
        out += bytes;
        continue;
      }
      for (s = 0; s < samples; ++s) {
        const Linear& c = program_[colourOfCount(counts[s], limit_)];
        rs[s] = c.r, gs[s] = c.g, bs[s] = c.b;
      }
      pixelBytes(rs, gs, bs, out);
    }
  }

  Linear sampleColour(const KernelRows& in, size_t k) const {
    const uint32_t count = in.counts[k];
    if (count >= static_cast<uint32_t>(limit_)) return interior_;
    const double v = in.smooth[k];
    double t = o_.logarithmic ? gridLog2(1.0 + std::max(v, 0.0)) / logOfScale_ : v / o_.scale;
    t += o_.offset;
    t -= std::floor(t);
    const double at = t * PassEntries;
    // A value that is no number (a count over a scale near 0 overflows, and an infinity
    // less its whole passes is none) reads the last entry as it is: converting it to an
    // index is undefined.
    const bool number = at >= 0.0;
    const auto i = number ? std::min(static_cast<size_t>(at), static_cast<size_t>(PassEntries - 1))
                          : static_cast<size_t>(PassEntries - 1);
    const auto f = number ? static_cast<float>(at - static_cast<double>(i)) : 0.0f;
    const float* x = &pass_[3 * i];
    const float* y = x + 3;
    Linear c{x[0] + (y[0] - x[0]) * f, x[1] + (y[1] - x[1]) * f, x[2] + (y[2] - x[2]) * f};
    if (o_.kind == ColouringKind::Distance) {
      // Within a pixel of the set the colour goes over to the interior's: filaments
      // too thin for any sample to land inside are drawn as lines.
      const float near = std::min(in.distance[k], 1.0f);
      c = {interior_.r + (c.r - interior_.r) * near, interior_.g + (c.g - interior_.g) * near,
           interior_.b + (c.b - interior_.b) * near};
    }
    return c;
  }

  double srgb(float linear) const {
    // (A colour that is no number is black, never the integer conversion of one.)
    const double at = linear > 0.0f ? std::min(static_cast<double>(linear), 1.0) * SrgbEntries : 0.0;
    const auto i = std::min(static_cast<size_t>(at), static_cast<size_t>(SrgbEntries - 1));
    const double f = at - static_cast<double>(i);
    return toSrgb_[i] + (toSrgb_[i + 1] - toSrgb_[i]) * f;
  }

  ColourOptions o_;
  int32_t limit_;
  std::vector<float> pass_;  // red, green, blue of each entry
  std::vector<float> toSrgb_;
  Linear program_[256];
  uint8_t uniform_[256][6] = {};
  Linear interior_;
  double logOfScale_ = 1.0;
  GradientLookup lookup_;
};

const char* kindName(ColouringKind kind) {
  switch (kind) {
    case ColouringKind::Bands:
      return "bands";
    case ColouringKind::Smooth:
      return "smooth";
    case ColouringKind::Distance:
      return "distance";
  }
  return "bands";
}

}  // namespace

KernelWants wantsOf(const ColourOptions& options) {
  KernelWants w;
  w.smooth = options.kind != ColouringKind::Bands;
  w.distance = options.kind == ColouringKind::Distance;
  w.samples = options.samples;
  return w;
}

bool isPaletted(const ColourOptions& options) {
  return options.kind == ColouringKind::Bands && options.samples == 1 && options.depth == 8;
}

std::string optionsText(const ColourOptions& o) {
  const std::string numbers = " --palette-offset " + shortestDecimal(o.offset) + " --palette-scale " +
                              (o.logarithmic ? "log:" : "") + shortestDecimal(o.scale);
  std::string text = std::string("--colouring ") + kindName(o.kind);
  if (o.kind != ColouringKind::Bands)
    text += " --palette " + (o.paletteName.empty() ? std::string("program") : o.paletteName) + numbers +
            " --interior " + textOfColour(o.interior);
  text += " --samples " + std::to_string(o.samples) + " --depth " + std::to_string(o.depth);
  return text;
}

bool fittedRange(const uint32_t* counts, const float* smooth, size_t n, int32_t limit, double& low,
                 double& high) {
  std::vector<double> logs;
  logs.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (counts[i] < static_cast<uint32_t>(limit) && std::isfinite(smooth[i]))
      logs.push_back(exactLog2(1.0 + std::max(static_cast<double>(smooth[i]), 0.0)));
  if (logs.size() < 2) return false;
  // Ranks, not values, pick the percentiles: the same samples give the same two numbers
  // whatever order they come in.
  auto percentile = [&](double share) {
    const auto at = static_cast<size_t>(share * static_cast<double>(logs.size() - 1));
    std::nth_element(logs.begin(), logs.begin() + static_cast<std::ptrdiff_t>(at), logs.end());
    return logs[at];
  };
  low = percentile(0.02), high = percentile(0.98);
  if (!(high > low)) {
    // Most samples alike: the whole range, or nothing to spread.
    const auto [least, most] = std::minmax_element(logs.begin(), logs.end());
    if (!(*most > *least)) return false;
    low = *least, high = *most;
  }
  return true;
}

bool spreadOver(double low, double high, ColourOptions& options) {
  const double pass = (high - low) / AutoScalePasses;  // log2(1 + S)
  const double scale = exactExp2(pass) - 1.0;
  if (!(pass > 0.0) || !(scale > 0.0) || !std::isfinite(scale)) return false;
  options.logarithmic = true;
  options.scale = scale;
  if (!options.offsetGiven) {
    // The colouring reads log2(1 + v) / log2(1 + S) + offset: the low end at 0.
    const double first = low / exactLog2(1.0 + options.scale);
    options.offset = -(first - std::floor(first));
  }
  return true;
}

bool fitPaletteScale(const uint32_t* counts, const float* smooth, size_t n, int32_t limit,
                     ColourOptions& options) {
  double low = 0.0, high = 0.0;
  return fittedRange(counts, smooth, n, limit, low, high) && spreadOver(low, high, options);
}

std::unique_ptr<Colouring> makeTrueColouring(const ColourOptions& options, int32_t limit) {
  ColourOptions o = options;
  if (o.gradient.stops.empty()) builtInGradient("program", o.gradient);
  return std::make_unique<TrueColouring>(o, limit);
}
