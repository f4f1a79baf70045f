// Resampling in linear light, in a fixed order of operations on every thread.
#include "movie/resample.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

struct Light {
  std::array<float, 256> linear{};
  std::array<float, 255> between{};  // the linear value halfway between each code and the next
  Light() {
    auto decode = [](double c) {
      c /= 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    for (int i = 0; i < 256; ++i) linear[static_cast<size_t>(i)] = static_cast<float>(decode(i));
    for (int i = 0; i < 255; ++i) between[static_cast<size_t>(i)] = static_cast<float>(decode(i + 0.5));
  }
  uint8_t encode(float v) const {
    return static_cast<uint8_t>(std::upper_bound(between.begin(), between.end(), v) - between.begin());
  }
};

const Light& light() {
  static const Light table;  // constant once made
  return table;
}

// The bilinear sample of the picture at (row, column), in linear light, into rgb.
void sample(const MoviePicture& p, double row, double column, const Light& l, float* rgb) {
  const int32_t r = std::clamp(static_cast<int32_t>(std::floor(row)), 0, p.height - 2 < 0 ? 0 : p.height - 2);
  const int32_t c = std::clamp(static_cast<int32_t>(std::floor(column)), 0, p.width - 2 < 0 ? 0 : p.width - 2);
  const float fr = static_cast<float>(std::clamp(row - r, 0.0, 1.0));
  const float fc = static_cast<float>(std::clamp(column - c, 0.0, 1.0));
  const int32_t r1 = std::min(r + 1, p.height - 1), c1 = std::min(c + 1, p.width - 1);
  const uint8_t* a = p.rgb.data() + (static_cast<size_t>(r) * p.width + c) * 3;
  const uint8_t* b = p.rgb.data() + (static_cast<size_t>(r) * p.width + c1) * 3;
  const uint8_t* d = p.rgb.data() + (static_cast<size_t>(r1) * p.width + c) * 3;
  const uint8_t* e = p.rgb.data() + (static_cast<size_t>(r1) * p.width + c1) * 3;
  for (int k = 0; k < 3; ++k) {
    const float top = l.linear[a[k]] + (l.linear[b[k]] - l.linear[a[k]]) * fc;
    const float bottom = l.linear[d[k]] + (l.linear[e[k]] - l.linear[d[k]]) * fc;
    rgb[k] = top + (bottom - top) * fr;
  }
}

}  // namespace

void resampleFrame(const MovieFrame& frame, const std::vector<const MoviePicture*>& pictures, int32_t width,
                   int32_t height, ThreadPool& pool, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(width) * height * 3);
  const FrameSource& first = frame.sources[0];
  if (frame.sources.size() == 1 && first.scale == 1.0 && first.row0 == 0.0 && first.column0 == 0.0 &&
      pictures[0]->width == width && pictures[0]->height == height) {
    std::memcpy(out.data(), pictures[0]->rgb.data(), out.size());
    return;
  }
  const Light& l = light();
  std::atomic<int32_t> nextRow{0};
  pool.run([&](int) {
    for (int32_t r; (r = nextRow.fetch_add(1)) < height;) {
      uint8_t* line = out.data() + static_cast<size_t>(r) * width * 3;
      for (int32_t k = 0; k < width; ++k) {
        float mixed[3] = {0, 0, 0};
        for (size_t i = 0; i < frame.sources.size(); ++i) {
          const FrameSource& s = frame.sources[i];
          const MoviePicture& p = *pictures[i];
          float sum[3] = {0, 0, 0};
          const int taps = s.scale > 1.0 ? 2 : 1;
          for (int dr = 0; dr < taps; ++dr)
            for (int dc = 0; dc < taps; ++dc) {
              const double or_ = taps == 1 ? 0.0 : dr == 0 ? -0.25 : 0.25;
              const double oc = taps == 1 ? 0.0 : dc == 0 ? -0.25 : 0.25;
              float one[3];
              sample(p, s.row0 + (r + or_) * s.scale, s.column0 + (k + oc) * s.scale, l, one);
              for (int c = 0; c < 3; ++c) sum[c] += one[c];
            }
          const float w = static_cast<float>(s.weight) / static_cast<float>(taps * taps);
          for (int c = 0; c < 3; ++c) mixed[c] += sum[c] * w;
        }
        for (int c = 0; c < 3; ++c) line[k * 3 + c] = l.encode(mixed[c]);
      }
    }
  });
}
