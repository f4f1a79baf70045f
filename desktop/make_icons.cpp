// kelp-orbit-icons DIR: the desktop's icons, made from the program's own start icon at
// build time. Each is the icon's middle 16x16 (the whole set and the face behind it) with
// every pixel a whole k x k block, so the pixels stay as crisp as on the panel:
// DIR/NxN/apps/kelp-orbit.png for the hicolor sizes N = 16k.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/png.h"
#include "ui/images.h"

namespace {
constexpr int IconW = 23;
constexpr int CropSide = 16, CropLeft = 3, CropTop = 2;  // columns 3..18, rows 2..17 hold the set
constexpr int Sizes[] = {16, 32, 48, 64, 128, 256};

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelp-orbit-icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!makeFolder(dir)) {
    std::fprintf(stderr, "kelp-orbit-icons: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  for (const int side : Sizes) {
    const int k = side / CropSide;
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        pixels[static_cast<size_t>(y) * side + x] =
            StartIconMandelbrot[(CropTop + y / k) * IconW + CropLeft + x / k];
    const std::string folder = dir + "/" + std::to_string(side) + "x" + std::to_string(side);
    const std::string path = folder + "/apps/kelp-orbit.png";
    if (!makeFolder(folder) || !makeFolder(folder + "/apps") ||
        !writePalettedPngOfSize(path.c_str(), side, side, pixels.data(), DefaultPalette)) {
      std::fprintf(stderr, "kelp-orbit-icons: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
