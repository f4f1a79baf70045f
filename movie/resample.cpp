// Resampling in linear light, in a fixed order of operations on every thread.
#include "movie/resample.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "render/exactmath.h"

namespace {

struct Light {
  std::array<float, 256> linear{};
  // The code of each linear value in steps of 1/65535, nearest in linear light: the
  // halfway point between two codes decides.
  std::vector<uint8_t> code;
  Light() : code(65536) {
    auto decode = [](double c) {
      c /= 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    for (int i = 0; i < 256; ++i) linear[static_cast<size_t>(i)] = static_cast<float>(decode(i));
    int c = 0;
    for (int v = 0; v < 65536; ++v) {
      while (c < 255 && v / 65535.0 > decode(c + 0.5)) ++c;
      code[static_cast<size_t>(v)] = static_cast<uint8_t>(c);
    }
  }
  uint8_t encode(float v) const {
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    return code[static_cast<size_t>(clamped * 65535.0f + 0.5f)];
  }
};

const Light& light() {
  static const Light table;  // constant once made
  return table;
}

// The same for 16 bits a component: every code's linear value, and the linear values halfway
// between codes, searched for the nearest code.
struct Light16 {
  std::vector<float> linear;
  std::vector<double> halfway;  // halfway[c]: between codes c and c + 1
  Light16() : linear(65536), halfway(65535) {
    auto decode = [](double c) {
      c /= 65535.0;
      return c <= 0.04045 ? c / 12.92 : exactPow((c + 0.055) / 1.055, 2.4);
    };
    for (int i = 0; i < 65536; ++i) linear[static_cast<size_t>(i)] = static_cast<float>(decode(i));
    for (int i = 0; i < 65535; ++i) halfway[static_cast<size_t>(i)] = decode(i + 0.5);
  }
  uint16_t encode(float v) const {
    const double clamped = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint16_t>(std::lower_bound(halfway.begin(), halfway.end(), clamped) - halfway.begin());
  }
};

const Light16& light16() {
  static const Light16 table;  // constant once made
  return table;
}

// A component's code and its linear value, for pictures of 1 and 2 bytes a component.
template <int Bytes>
struct Codes;
template <>
struct Codes<1> {
  const Light& l = light();
  float linear(const uint8_t* p) const { return l.linear[*p]; }
  void put(float v, uint8_t* out) const { *out = l.encode(v); }
};
template <>
struct Codes<2> {
  const Light16& l = light16();
  float linear(const uint8_t* p) const { return l.linear[static_cast<size_t>(p[0]) << 8 | p[1]]; }
  void put(float v, uint8_t* out) const {
    const uint16_t code = l.encode(v);
    out[0] = static_cast<uint8_t>(code >> 8), out[1] = static_cast<uint8_t>(code & 0xFF);
  }
};

// Where one axis of the frame falls in a keyframe: for each frame pixel and tap, the first
// of the two keyframe pixels it lies between and its weight towards the second.
struct Axis {
  std::vector<int32_t> first;
  std::vector<float> towards;
};

Axis axisOf(double origin, double scale, int32_t pixels, int taps, int32_t keyPixels) {
  Axis axis;
  axis.first.resize(static_cast<size_t>(pixels) * taps);
  axis.towards.resize(axis.first.size());
  const int32_t last = std::max(keyPixels - 2, 0);
  for (int32_t i = 0; i < pixels; ++i)
    for (int t = 0; t < taps; ++t) {
      const double offset = taps == 1 ? 0.0 : t == 0 ? -0.25 : 0.25;
      const double at = origin + (i + offset) * scale;
      const int32_t p = std::clamp(static_cast<int32_t>(std::floor(at)), 0, last);
      axis.first[static_cast<size_t>(i) * taps + t] = p;
      axis.towards[static_cast<size_t>(i) * taps + t] =
          keyPixels < 2 ? 0.0f : static_cast<float>(std::clamp(at - p, 0.0, 1.0));
    }
  return axis;
}

// The linear value between a component's four codes: a and the one nextPixel on in the row,
// d and the one after it in the next row; fc the weight across, fr down, in a fixed order.
template <int Bytes>
float bilinear(const Codes<Bytes>& l, const uint8_t* a, const uint8_t* d, size_t nextPixel, float fr, float fc) {
  const float top = l.linear(a) + (l.linear(a + nextPixel) - l.linear(a)) * fc;
  const float bottom = l.linear(d) + (l.linear(d + nextPixel) - l.linear(d)) * fc;
  return top + (bottom - top) * fr;
}

template <int Bytes>
void resampleAt(const MovieFrame& frame, const std::vector<const MoviePicture*>& pictures, int32_t width,
                int32_t height, ThreadPool& pool, std::vector<uint8_t>& out) {
  constexpr size_t Pixel = 3 * Bytes;
  const Codes<Bytes> l;
  bool slanting = false;
  for (const FrameSource& s : frame.sources) slanting = slanting || s.slanting();
  if (slanting) {
    // Keyframes turned otherwise than the frame: each tap's place formed on its own, the
    // taps a quarter of the frame's pixel from its centre along the frame's rows and columns,
    // each sample bilinear in the same order as below.
    std::atomic<int32_t> nextRow{0};
    pool.run([&](int) {
      for (int32_t r; (r = nextRow.fetch_add(1)) < height;) {
        uint8_t* line = out.data() + static_cast<size_t>(r) * width * Pixel;
        for (int32_t k = 0; k < width; ++k) {
          float mixed[3] = {0, 0, 0};
          for (size_t i = 0; i < frame.sources.size(); ++i) {
            const FrameSource& s = frame.sources[i];
            const MoviePicture& p = *pictures[i];
            const size_t stride = static_cast<size_t>(p.width) * Pixel;
            const size_t nextRowBytes = p.height > 1 ? stride : 0, nextPixel = p.width > 1 ? Pixel : 0;
            const double finer = std::sqrt(std::fabs(s.scale * s.columnScale - s.rowAcross * s.columnDown));
            const int taps = finer > 1.0 ? 2 : 1;
            float sum[3] = {0, 0, 0};
            for (int dr = 0; dr < taps; ++dr)
              for (int dc = 0; dc < taps; ++dc) {
                const double down = r + (taps == 1 ? 0.0 : dr == 0 ? -0.25 : 0.25);
                const double across = k + (taps == 1 ? 0.0 : dc == 0 ? -0.25 : 0.25);
                const double atRow = s.row0 + down * s.scale + across * s.rowAcross;
                const double atColumn = s.column0 + down * s.columnDown + across * s.columnScale;
                const int32_t pr = std::clamp(static_cast<int32_t>(std::floor(atRow)), 0, std::max(p.height - 2, 0));
                const int32_t pc = std::clamp(static_cast<int32_t>(std::floor(atColumn)), 0, std::max(p.width - 2, 0));
                const float fr = p.height < 2 ? 0.0f : static_cast<float>(std::clamp(atRow - pr, 0.0, 1.0));
                const float fc = p.width < 2 ? 0.0f : static_cast<float>(std::clamp(atColumn - pc, 0.0, 1.0));
                const uint8_t* a = p.rgb.data() + static_cast<size_t>(pr) * stride + static_cast<size_t>(pc) * Pixel;
                const uint8_t* d = a + nextRowBytes;
                for (int c = 0; c < 3; ++c) sum[c] += bilinear(l, a + c * Bytes, d + c * Bytes, nextPixel, fr, fc);
              }
            const float weight = static_cast<float>(s.weight) / static_cast<float>(taps * taps);
            for (int c = 0; c < 3; ++c) mixed[c] += sum[c] * weight;
          }
          for (int c = 0; c < 3; ++c) l.put(mixed[c], line + k * Pixel + c * Bytes);
        }
      }
    });
    return;
  }
  // Each axis's taps, once a frame: rows and columns are independent.
  struct Source {
    const MoviePicture* picture;
    int taps;
    float weight;
    Axis rows, columns;
  };
  std::vector<Source> sources;
  for (size_t i = 0; i < frame.sources.size(); ++i) {
    const FrameSource& s = frame.sources[i];
    const int taps = s.scale > 1.0 ? 2 : 1;
    sources.push_back({pictures[i], taps, static_cast<float>(s.weight) / static_cast<float>(taps * taps),
                       axisOf(s.row0, s.scale, height, taps, pictures[i]->height),
                       axisOf(s.column0, s.scale, width, taps, pictures[i]->width)});
  }
  std::atomic<int32_t> nextRow{0};
  pool.run([&](int) {
    for (int32_t r; (r = nextRow.fetch_add(1)) < height;) {
      uint8_t* line = out.data() + static_cast<size_t>(r) * width * Pixel;
      for (int32_t k = 0; k < width; ++k) {
        float mixed[3] = {0, 0, 0};
        for (const Source& s : sources) {
          const MoviePicture& p = *s.picture;
          const size_t stride = static_cast<size_t>(p.width) * Pixel;
          const size_t nextRowBytes = p.height > 1 ? stride : 0, nextPixel = p.width > 1 ? Pixel : 0;
          float sum[3] = {0, 0, 0};
          for (int dr = 0; dr < s.taps; ++dr) {
            const size_t ri = static_cast<size_t>(r) * s.taps + dr;
            const float fr = s.rows.towards[ri];
            const uint8_t* row = p.rgb.data() + static_cast<size_t>(s.rows.first[ri]) * stride;
            for (int dc = 0; dc < s.taps; ++dc) {
              const size_t ci = static_cast<size_t>(k) * s.taps + dc;
              const float fc = s.columns.towards[ci];
              const uint8_t* a = row + static_cast<size_t>(s.columns.first[ci]) * Pixel;
              const uint8_t* d = a + nextRowBytes;
              for (int c = 0; c < 3; ++c) sum[c] += bilinear(l, a + c * Bytes, d + c * Bytes, nextPixel, fr, fc);
            }
          }
          for (int c = 0; c < 3; ++c) mixed[c] += sum[c] * s.weight;
        }
        for (int c = 0; c < 3; ++c) l.put(mixed[c], line + k * Pixel + c * Bytes);
      }
    }
  });
}

}  // namespace

void resampleFrame(const MovieFrame& frame, const std::vector<const MoviePicture*>& pictures, int32_t width,
                   int32_t height, ThreadPool& pool, std::vector<uint8_t>& out) {
  const int32_t depth = pictures[0]->depth;
  out.resize(static_cast<size_t>(width) * height * 3 * static_cast<size_t>(depth / 8));
  const FrameSource& first = frame.sources[0];
  if (frame.sources.size() == 1 && first.scale == 1.0 && first.row0 == 0.0 && first.column0 == 0.0 &&
      !first.slanting() && pictures[0]->width == width && pictures[0]->height == height) {
    std::memcpy(out.data(), pictures[0]->rgb.data(), out.size());
    return;
  }
  if (depth == 16)
    resampleAt<2>(frame, pictures, width, height, pool, out);
  else
    resampleAt<1>(frame, pictures, width, height, pool, out);
}
