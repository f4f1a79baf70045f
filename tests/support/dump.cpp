/*
 * Loads replay dumps and counts or extracts pixels by indexing them as rows of 320 bytes; only the
 * loader checks the size, so the other functions rely on full-sized input.
 */
#include "tests/support/dump.h"

#include <gtest/gtest.h>

Dump dumpOf(const RunResult& r, const std::string& name) {
  Dump d = readBytes(r.dir + "/" + name);
  EXPECT_EQ(d.size(), DumpBytes) << name << " in " << r.dir;
  d.resize(DumpBytes);
  return d;
}

int countColour(const Dump& d, uint8_t colour, int x1, int x2, int y1, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += d[y * 320 + x] == colour;
  return n;
}

int differencesWithin(const Dump& a, const Dump& b, const Region& area) {
  int n = 0;
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x) n += a[y * 320 + x] != b[y * 320 + x];
  return n;
}

int differences(const Dump& a, const Dump& b, std::initializer_list<Region> ignored) {
  auto inside = [](const Region& r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
  };
  // Only the 64,000 pixels are compared: two dumps that differ just in their palette bytes give 0.
  int n = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      bool skip = inside(ParkedPointer, x, y);
      for (const Region& r : ignored) skip = skip || inside(r, x, y);
      n += !skip && a[y * 320 + x] != b[y * 320 + x];
    }
  return n;
}

std::vector<uint8_t> plotAreaOf(const uint8_t* screen) {
  // Screen pixel (131, 10), at index 3331, becomes element 0, and (310, 189) becomes element
  // 32,399.
  std::vector<uint8_t> a;
  a.reserve(180 * 180);
  for (int y = 10; y < 190; ++y)
    for (int x = 131; x < 311; ++x) a.push_back(screen[y * 320 + x]);
  return a;
}
