// Reading the replay's dumps: 64,000 colour indices, 320 a row from row 0, then the 768
// palette bytes (6-bit components). Columns and rows here are 0-based.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/run.h"

using Dump = std::vector<uint8_t>;
constexpr size_t DumpBytes = 64000 + 768;

// The dump a run wrote to name in its folder; a failure is recorded when it is missing or
// of the wrong size (it is then padded with zeros, so that reading it stays safe).
Dump dumpOf(const RunResult& r, const std::string& name);
// The pixel at column x, row y of a dump or a screen.
inline uint8_t dumpPixel(const std::vector<uint8_t>& dump, int x, int y) { return dump.at(y * 320 + x); }

// A rectangle of pixels, both ends included.
struct Region {
  int x1, x2, y1, y2;
};
// The block the pointer occupies when dumpAs has parked it.
constexpr Region ParkedPointer{312, 319, 187, 199};

// Pixels of the area that have the colour.
int countColour(const Dump& d, uint8_t colour, int x1, int x2, int y1, int y2);
// Pixels at which two screens differ inside the area.
int differencesWithin(const Dump& a, const Dump& b, const Region& area);
// Pixels at which two screens differ, outside the parked pointer and the areas given.
int differences(const Dump& a, const Dump& b, std::initializer_list<Region> ignored = {});
// The 180 by 180 plot area (columns 131 to 310, rows 10 to 189), row by row.
std::vector<uint8_t> plotAreaOf(const uint8_t* screen);
inline std::vector<uint8_t> plotAreaOf(const Dump& dump) { return plotAreaOf(dump.data()); }
