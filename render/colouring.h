// Colourings: the step after the kernel that turns what it found into the picture's pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/kernel.h"

// How the pixels of a picture are stored.
enum class PixelFormat {
  Indexed8,  // one palette index a pixel
  Count32,   // the count itself, 32 bits little-endian
  Rgb8,      // red, green, blue, a byte each (sRGB)
  Rgb16,     // red, green, blue, two bytes each, most significant first (sRGB)
};
// Bytes a pixel of the format takes.
size_t bytesPerPixel(PixelFormat format);

class Colouring {
 public:
  virtual ~Colouring() = default;
  virtual PixelFormat format() const = 0;
  // The pixels of n kernel results, in order, into out (n * bytesPerPixel bytes). Called
  // from many threads at once.
  virtual void colour(const KernelRows& in, size_t n, uint8_t* out) const = 0;
};

// The program's own: count mod 15 + 1 below the limit, 0 at it, as indices of its palette.
class BandsColouring final : public Colouring {
 public:
  explicit BandsColouring(int32_t limit) : limit_(limit) {}
  PixelFormat format() const override { return PixelFormat::Indexed8; }
  void colour(const KernelRows& in, size_t n, uint8_t* out) const override;

 private:
  int32_t limit_;
};

// No colour: each count as it is, for a counts file to re-colour or check later.
class CountsColouring final : public Colouring {
 public:
  PixelFormat format() const override { return PixelFormat::Count32; }
  void colour(const KernelRows& in, size_t n, uint8_t* out) const override;
};

// The plot's colour of a count: count mod 15 + 1 below the limit, 0 at it.
inline uint8_t colourOfCount(uint32_t count, int32_t limit) {
  return count < static_cast<uint32_t>(limit) ? static_cast<uint8_t>(count % 15 + 1) : 0;
}
// Colours of n counts, as colourOfCount.
void coloursOfCounts(const uint32_t* counts, size_t n, int32_t limit, uint8_t* colours);

// --- Gradients --------------------------------------------------------------------------
// A colour, 8 bits a component, sRGB.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// One pass of colours: stops at positions in [0, 1), rising, at least one; between two
// stops the colour goes straight from one to the other, and from the last it goes on to
// the first at 1, so that passes follow each other without a seam.
struct Gradient {
  struct Stop {
    double position = 0.0;
    Rgb colour;
    bool operator==(const Stop&) const = default;
  };
  std::vector<Stop> stops;
  bool operator==(const Gradient&) const = default;
};

// The built-in gradients' names, "program" (the program's fifteen colours) first.
std::vector<std::string> gradientNames();
// The built-in gradient of that name; false when there is none.
bool builtInGradient(const std::string& name, Gradient& gradient);
// A gradient file: one stop a line, "POSITION #RRGGBB" (a position 0 <= p < 1, rising from
// line to line), blank lines and lines starting with '#' ignored. False and the reason
// (with its line number) when the text is not one.
bool readGradientText(const std::string& text, Gradient& gradient, std::string& reason);
// A .map palette: 256 lines of "R G B" (each 0 to 255, anything after them ignored), entry i
// at position i / 256.
bool readMapText(const std::string& text, Gradient& gradient, std::string& reason);
// The gradient as a gradient file's text, which readGradientText reads back as it was.
std::string gradientText(const Gradient& gradient);
// "#RRGGBB", or one of "black" and "white".
bool colourOfText(const std::string& text, Rgb& colour);
std::string textOfColour(const Rgb& colour);

// --- True colour ----------------------------------------------------------------------
enum class ColouringKind { Bands, Smooth, Distance };

// How a true-colour picture is coloured.
struct ColourOptions {
  ColouringKind kind = ColouringKind::Bands;
  Gradient gradient;          // smooth and distance: the palette
  std::string paletteName;    // the name or file it came from, for the picture's text
  double offset = 0.0;        // where in the pass count 0 falls, in passes
  double scale = 15.0;        // counts one pass spans (with logarithmic: the count ending the first)
  bool logarithmic = false;   // position log2(1 + v) / log2(1 + scale) instead of v / scale
  Rgb interior;               // the colour of pixels at the limit
  int32_t samples = 1;        // N x N a pixel, averaged in linear light
  int depth = 8;              // bits a component: 8 or 16
  // Scale (and, unless offsetGiven, offset) fitted to the picture's own smooth counts by
  // fitPaletteScale before it is coloured; the values above are then the fitted ones.
  bool autoScale = false;
  bool offsetGiven = false;
};

// Passes of the gradient a fitted scale spreads over the picture's middle counts.
constexpr double AutoScalePasses = 2.0;
// Fits a logarithmic scale to the smooth counts of a picture's samples (counts and smooth
// counts of n samples, those at the limit left out): log2(1 + v) from the 2nd to the 98th
// percentile of the escaped samples spans AutoScalePasses passes, the 2nd percentile at the
// gradient's start unless the offset was given. False, options unchanged, when fewer than
// two values differ (one flat colour whatever the scale).
bool fitPaletteScale(const uint32_t* counts, const float* smooth, size_t n, int32_t limit, ColourOptions& options);
// Its two steps: the range of log2(1 + v) the fit spreads the gradient over (the 2nd and
// 98th percentiles, or the whole range where they meet; false where fewer than two values
// differ), and the scale and offset that spread it so.
bool fittedRange(const uint32_t* counts, const float* smooth, size_t n, int32_t limit, double& low, double& high);
bool spreadOver(double low, double high, ColourOptions& options);

// What a kernel must find for these options.
KernelWants wantsOf(const ColourOptions& options);
// Whether the options make a paletted picture: the program's bands, one sample a pixel.
bool isPaletted(const ColourOptions& options);
// The options as the command line gives them, for the picture's text.
std::string optionsText(const ColourOptions& options);
// The RGB colouring of the options for a picture of that limit: each sample coloured
// (bands: the program's colour of its count; smooth: the gradient at the smooth count's
// place; distance: that colour darkened to the interior colour within a pixel of the
// set), the samples of a pixel averaged in linear light, and the result in sRGB.
std::unique_ptr<Colouring> makeTrueColouring(const ColourOptions& options, int32_t limit);
