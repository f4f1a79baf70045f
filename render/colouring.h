// Colourings: the step after the kernel that turns what it found into the picture's pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/kernel.h"

// How the pixels of a picture are stored.
enum class PixelFormat {
  Indexed8,  // one palette index a pixel
  Count32,   // the count itself, 32 bits little-endian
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
