// The built-in images, kept as the readable tables they were designed from and turned
// into pixel bytes at compile time. A table that does not fit its image (a span of the
// wrong length, a row too short, a stray character) stops the build.
#include "ui/images.h"

namespace {

template <int W, int H>
struct Image {
  uint8_t px[W * H];
};

// Reads a decimal number at p, moving p past it; answers -1 for a '.'.
// This and faceShade are constexpr, not consteval: clang 14 rejects a consteval call with
// run-time arguments even inside a consteval function template. Only the consteval
// builders below call them, so they still run only while compiling, and a bad table
// still stops the build.
constexpr int readValue(const char*& p) {
  while (*p == ' ') ++p;
  if (*p == '.') {
    ++p;
    return -1;
  }
  if (*p < '0' || *p > '9') throw "a pixel value must be a number or '.'";
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  // 255 would make a pixel transparent, and the images are all drawn opaque.
  if (value > 254) throw "pixel values run from 0 to 254";
  return value;
}

// A whole image given row by row, rows separated by '/'.
template <int W, int H>
consteval Image<W, H> fromRows(const char* rows) {
  Image<W, H> image{};
  const char* p = rows;
  for (int r = 0; r < H; ++r) {
    for (int c = 0; c < W; ++c) {
      const int value = readValue(p);
      if (value < 0) throw "a full image has no '.'";
      image.px[W * r + c] = static_cast<uint8_t>(value);
    }
    while (*p == ' ') ++p;
    if (r < H - 1 && *p++ != '/') throw "a row of the wrong length";
  }
  if (*p != '\0') throw "too many rows";
  return image;
}

// The bevelled face that icons and buttons share: a white top row and left column, a
// dark right column and bottom row, and a shade that darkens towards the bottom right.
constexpr uint8_t faceShade(int s) {
  if (s <= 11) return 23;
  if (s <= 13) return 24;
  if (s == 14) return 25;
  if (s <= 16) return 26;
  if (s == 17) return 27;
  if (s <= 20) return 28;
  if (s == 21) return 29;
  if (s <= 25) return 30;
  return 31;
}

template <int W, int H>
consteval Image<W, H> face() {
  Image<W, H> image{};
  for (int r = 0; r < H; ++r) {
    for (int c = 0; c < W; ++c) {
      uint8_t shade = faceShade(r + c);
      if (r == 0 || c == 0) {
        shade = 16;
      } else if (r == H - 1 || c == W - 1) {
        shade = 42;
      }
      image.px[W * r + c] = shade;
    }
  }
  return image;
}

// One row of a picture: the first and last column that differ from the face and the
// values over them, '.' keeping the face.
struct Span {
  int row, first, last;
  const char* values;
};

template <int W, int H, int N>
consteval Image<W, H> faceWithSpans(const Span (&spans)[N]) {
  Image<W, H> image = face<W, H>();
  for (const Span& span : spans) {
    if (span.row < 0 || span.row >= H || span.first < 0 || span.last >= W || span.first > span.last)
      throw "a span lies outside its image";
    const char* p = span.values;
    for (int c = span.first; c <= span.last; ++c) {
      const int value = readValue(p);
      if (value >= 0) image.px[W * span.row + c] = static_cast<uint8_t>(value);
    }
    while (*p == ' ') ++p;
    if (*p != '\0') throw "a span holds more values than its columns";
  }
  return image;
}

// Lettering over every column of a run of rows from firstRow: '#' black, '+' grey 39,
// '.' the face.
template <int W, int H, int N>
consteval Image<W, H> faceWithLettering(int firstRow, const char* const (&rows)[N]) {
  Image<W, H> image = face<W, H>();
  for (int i = 0; i < N; ++i) {
    const char* p = rows[i];
    for (int c = 0; c < W; ++c, ++p) {
      uint8_t& pixel = image.px[W * (firstRow + i) + c];
      if (*p == '#') {
        pixel = 0;
      } else if (*p == '+') {
        pixel = 39;
      } else if (*p != '.') {
        throw "lettering is '#', '+' or '.', one for every column";
      }
    }
    if (*p != '\0') throw "a lettering row is longer than its image";
  }
  return image;
}

// --- Icons, 23 by 20 ---------------------------------------------------------------------

// A black set body in bands of 100 to 111 and 129 to 137.
constexpr Span MandelbrotPicture[] = {
    {2, 8, 14, "129 129 130 130 131 132 132"},
    {3, 7, 15, "129 129 100 100 101 102 102 133 134"},
    {4, 7, 15, "129 100 100 107 111 107 103 104 134"},
    {5, 6, 16, "129 130 100 107 111 0 111 108 104 134 135"},
    {6, 6, 16, "130 130 101 111 0 0 0 111 104 135 136"},
    {7, 6, 16, "130 131 102 107 0 0 0 108 105 136 136"},
    {8, 5, 17, "130 131 102 102 102 0 0 0 105 106 106 136 136"},
    {9, 4, 18, "130 131 102 102 107 111 0 0 0 0 109 106 106 137 137"},
    {10, 4, 18, "131 102 102 107 111 0 0 0 0 0 0 109 107 107 137"},
    {11, 4, 18, "132 102 107 111 0 0 0 0 0 0 0 0 110 107 137"},
    {12, 4, 18, "132 103 111 0 0 0 0 0 0 0 0 0 111 107 137"},
    {13, 4, 18, "133 104 108 0 0 0 0 0 0 0 0 111 110 107 137"},
    {14, 4, 18, "134 104 104 108 111 0 0 0 0 0 111 110 107 107 137"},
    {15, 4, 18, "134 134 105 106 109 111 109 107 110 111 110 107 107 137 137"},
    {16, 5, 17, "135 136 106 106 106 107 107 107 107 107 107 137 137"},
    {17, 6, 16, "136 136 136 137 137 137 137 137 137 137 137"},
};

// A black spiral in 97 to 103, 115 to 119 and 147 to 155.
constexpr Span JuliaPicture[] = {
    {3, 8, 13, "147 148 148 149 150 150"},
    {4, 6, 15, "147 147 148 148 149 150 150 151 152 152"},
    {5, 5, 16, "147 147 148 97 149 150 150 151 152 152 152 153"},
    {6, 4, 17, "147 147 148 97 98 99 150 151 152 152 152 153 154 154"},
    {7, 3, 18, "147 147 148 97 115 0 99 99 152 152 152 153 154 154 154 154"},
    {8, 3, 19, "147 148 148 98 116 0 116 100 100 152 153 154 154 154 154 155 155"},
    {9, 3, 19, "148 148 149 99 99 0 0 116 116 101 102 154 154 154 155 155 155"},
    {10, 3, 19, "148 149 150 99 99 117 0 0 0 0 119 102 154 155 155 155 155"},
    {11, 3, 19, "149 150 150 151 99 100 101 116 116 0 0 101 103 155 155 155 155"},
    {12, 3, 18, "150 150 151 152 152 152 101 102 102 116 0 116 103 155 155 155"},
    {13, 4, 18, "151 152 152 152 153 154 154 102 103 0 116 103 155 155 155"},
    {14, 5, 17, "152 152 153 154 154 154 154 103 101 103 155 155 155"},
    {15, 6, 16, "153 154 154 154 154 155 155 103 155 155 155"},
    {16, 8, 15, "154 154 155 155 155 155 155 155"},
};

// A floppy disk in greys.
constexpr Span FilePicture[] = {
    {3, 3, 18, "37 37 31 39 39 39 26 26 27 28 28 29 30 30 42 43"},
    {4, 3, 19, "37 37 31 39 39 39 26 32 33 33 29 39 39 30 43 44 44"},
    {5, 3, 19, "37 37 31 39 39 39 27 33 33 29 30 39 39 31 44 44 44"},
    {6, 3, 19, "37 37 31 39 39 39 28 33 29 30 30 39 39 32 44 44 44"},
    {7, 3, 19, "37 37 38 32 33 34 28 29 30 30 30 31 32 32 44 44 45"},
    {8, 3, 19, "37 38 38 39 40 40 41 42 42 43 44 44 44 44 44 45 45"},
    {9, 3, 19, "38 38 30 31 31 32 33 33 33 34 35 35 35 35 38 45 45"},
    {10, 3, 19, "38 39 31 18 19 20 20 20 21 22 22 22 22 23 38 45 45"},
    {11, 3, 19, "39 40 31 19 20 20 20 21 22 22 22 22 23 23 38 45 45"},
    {12, 3, 19, "40 40 32 20 20 20 21 22 22 22 22 23 23 23 38 45 45"},
    {13, 3, 19, "40 41 33 20 20 21 22 22 22 22 23 23 23 23 38 45 45"},
    {14, 3, 19, "41 42 33 20 21 22 22 22 22 23 23 23 23 23 38 45 45"},
    {15, 3, 19, "42 . 33 21 22 22 22 22 23 23 23 23 23 23 38 . 45"},
    {16, 3, 19, "42 42 34 22 22 22 22 23 23 23 23 23 23 23 38 45 45"},
};

// A ring of the fifteen fractal hues, clockwise from the top: 12, 13, 14, 15, 1, ... 11.
// It is drawn in the cycled colours, so it turns with them.
constexpr Span CyclePicture[] = {
    {3, 9, 13, "12 12 12 12 13"},
    {4, 7, 15, "11 11 11 . . . 13 13 13"},
    {5, 6, 16, "10 11 . . . . . . . 14 14"},
    {6, 5, 17, "10 10 . . . . . . . . . 14 14"},
    {7, 5, 17, "10 10 . . . . . . . . . 15 15"},
    {8, 4, 18, "9 9 . . . . . . . . . . . 15 15"},
    {9, 4, 18, "9 9 . . . . . . . . . . . 1 1"},
    {10, 4, 18, "8 8 . . . . . . . . . . . 1 1"},
    {11, 4, 18, "8 8 . . . . . . . . . . . 2 2"},
    {12, 5, 17, "7 7 . . . . . . . . . 2 2"},
    {13, 5, 17, "7 7 . . . . . . . . . 3 3"},
    {14, 6, 16, "6 6 . . . . . . . 3 3"},
    {15, 7, 15, "6 6 5 . . . 4 4 4"},
    {16, 9, 13, "5 5 5 4 4"},
};

// The letters B and Y in greys 33 to 40, then an E mostly in black.
constexpr Span QuitPicture[] = {
    {6, 2, 5, "33 33 33 33"},
    {7, 2, 6, "33 33 . 34 34"},
    {8, 2, 19, "33 33 . 34 35 . 36 37 . . 38 39 . . 40 40 0 0"},
    {9, 2, 20, "33 34 34 35 . . 37 38 . . 39 40 . 40 40 . . 0 0"},
    {10, 2, 20, "34 34 . 36 36 . 38 38 . . 40 40 . 40 0 0 0 0 0"},
    {11, 2, 16, "34 35 . 36 37 . . 38 39 40 40 40 . 0 0"},
    {12, 2, 20, "35 36 36 37 . . . . . . 40 40 . . 0 0 0 0 0"},
    {13, 8, 12, "39 40 40 40 40"},
};

// --- Buttons, 31 by 11, lettered in rows 3 to 7 ---------------------------------------------

constexpr const char* OkLettering[] = {
    "............##...#..#..........", "...........#..#..#.#...........", "...........#..#..##............",
    "...........#..#..#.#...........", "............##...#..#..........",
};

constexpr const char* CancelLettering[] = {
    "...##...##..#..#..##..###.#....", "..#..#.#..#.##.#.#..#.#...#....", "..#....#..#.#++#.#....##..#....",
    "..#..#.####.#.##.#..#.#...#....", "...##..#..#.#..#..##..###.###..",
};

constexpr const char* ResetLettering[] = {
    "......##..###..##.###.###......", "......#.#.#...#...#....#.......", "......##..##...#..##...#.......",
    "......#.#.#.....#.#....#.......", "......#.#.###.##..###..#.......",
};

constexpr int LetteringFirstRow = 3;

constexpr Image<23, 20> Mandelbrot = faceWithSpans<23, 20>(MandelbrotPicture);
constexpr Image<23, 20> Julia = faceWithSpans<23, 20>(JuliaPicture);
constexpr Image<23, 20> File = faceWithSpans<23, 20>(FilePicture);
constexpr Image<23, 20> Cycle = faceWithSpans<23, 20>(CyclePicture);
constexpr Image<23, 20> Quit = faceWithSpans<23, 20>(QuitPicture);
constexpr Image<31, 11> Reset = faceWithLettering<31, 11>(LetteringFirstRow, ResetLettering);
constexpr Image<31, 11> Ok = faceWithLettering<31, 11>(LetteringFirstRow, OkLettering);
constexpr Image<31, 11> Cancel = faceWithLettering<31, 11>(LetteringFirstRow, CancelLettering);

// --- Small images, given in full ------------------------------------------------------------

constexpr Image<8, 7> CloseBox = fromRows<8, 7>(
    "16 16 16 16 16 16 16 31 /"
    "16 23 24 25 26 27 28 36 /"
    "16 24 24 26 27 28 29 36 /"
    "16 25 37 38 39 40 30 36 /"
    "16 26 27 32 33 34 35 36 /"
    "16 27 28 29 30 31 31 36 /"
    "31 36 36 36 36 36 36 36");

constexpr Image<10, 7> ArrowUp = fromRows<10, 7>(
    "16 16 16 16 16 16 16 16 16 16 /"
    "16 28 28 28 29 29 30 30 30 42 /"
    "16 28 28 29 33 24 30 30 30 42 /"
    "16 28 29 33 30 30 24 30 31 42 /"
    "16 29 33 30 30 30 30 24 31 42 /"
    "16 29 30 30 30 30 31 31 31 42 /"
    "16 42 42 42 42 42 42 42 42 42");

constexpr Image<10, 7> Thumb = fromRows<10, 7>(
    "16 16 16 16 16 16 16 16 16 16 /"
    "16 28 28 28 29 29 30 30 30 42 /"
    "16 28 28 29 29 30 30 30 30 42 /"
    "16 28 29 29 30 30 30 30 31 42 /"
    "16 29 29 30 30 30 30 31 31 42 /"
    "16 29 30 30 30 30 31 31 31 42 /"
    "16 42 42 42 42 42 42 42 42 42");

constexpr Image<10, 7> ArrowDown = fromRows<10, 7>(
    "16 16 16 16 16 16 16 16 16 16 /"
    "16 28 28 28 29 29 30 30 30 42 /"
    "16 28 32 29 29 30 30 19 30 42 /"
    "16 28 29 32 30 30 19 30 31 42 /"
    "16 29 29 30 32 19 30 31 31 42 /"
    "16 29 30 30 30 30 31 31 31 42 /"
    "16 42 42 42 42 42 42 42 42 42");

// The corners are 30, the body colour of the windows they are drawn on.
constexpr Image<7, 7> RadioOn = fromRows<7, 7>(
    "30 30 36 36 36 30 30 /"
    "30 36 30 30 30 26 30 /"
    "36 30 34 39 34 30 16 /"
    "36 30 39 39 39 30 16 /"
    "36 30 34 39 34 30 16 /"
    "30 26 30 30 30 16 30 /"
    "30 30 16 16 16 30 30");

// The same ring with an empty centre.
consteval Image<7, 7> withEmptyCentre(Image<7, 7> image) {
  for (int r = 2; r <= 4; ++r)
    for (int c = 2; c <= 4; ++c) image.px[7 * r + c] = 30;
  return image;
}
constexpr Image<7, 7> RadioOff = withEmptyCentre(RadioOn);

}  // namespace

const uint8_t (&StartIconMandelbrot)[23 * 20] = Mandelbrot.px;
const uint8_t (&StartIconJulia)[23 * 20] = Julia.px;
const uint8_t (&FileIcon)[23 * 20] = File.px;
const uint8_t (&CycleIcon)[23 * 20] = Cycle.px;
const uint8_t (&QuitIcon)[23 * 20] = Quit.px;
const uint8_t (&ResetButtonSprite)[31 * 11] = Reset.px;
const uint8_t (&OkButtonSprite)[31 * 11] = Ok.px;
const uint8_t (&CancelButtonSprite)[31 * 11] = Cancel.px;
const uint8_t (&CloseBoxSprite)[8 * 7] = CloseBox.px;
const uint8_t (&ArrowUpSprite)[10 * 7] = ArrowUp.px;
const uint8_t (&ArrowDownSprite)[10 * 7] = ArrowDown.px;
const uint8_t (&ThumbSprite)[10 * 7] = Thumb.px;
const uint8_t (&RadioOnSprite)[7 * 7] = RadioOn.px;
const uint8_t (&RadioOffSprite)[7 * 7] = RadioOff.px;
