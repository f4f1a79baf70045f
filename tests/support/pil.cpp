/*
 * Has a separate Python process decode a picture, so that the result owes nothing to the program's
 * own code. The script leaves one file holding a text line, the raw pixels and the palette, which
 * is then split up here by the sizes named in that line.
 */
#include "tests/support/pil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/run.h"

DecodedPicture decodeWithPil(const std::string& dir, const std::string& file) {
  {
    // The enclosing block closes the stream, so the whole script is on disk before Python starts.
    std::ofstream script(dir + "/decode.py");
    script << "import sys\n"
              "from PIL import Image\n"
              "Image.MAX_IMAGE_PIXELS = None\n"
              "im = Image.open(sys.argv[1])\n"
              "im.load()\n"
              "pal = bytes(im.getpalette() or [])\n"
              "with open(sys.argv[2], 'wb') as f:\n"
              "    f.write(('%s %s %d %d %d\\n' % (im.format, im.mode, im.size[0], im.size[1], "
              "len(pal))).encode())\n"
              "    f.write(im.tobytes())\n"
              "    f.write(pal)\n";
  }
  const RunResult r = runCommand("/usr/bin/python3 decode.py " + shellQuoted(file) + " decoded.bin", dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<uint8_t> bytes = readBytes(dir + "/decoded.bin");
  DecodedPicture d;
  // Only the first newline ends the header; later bytes of value 10 are picture data.
  const auto newline = std::find(bytes.begin(), bytes.end(), '\n');
  if (newline == bytes.end()) return d;
  d.header.assign(bytes.begin(), newline);
  std::istringstream fields(d.header);
  std::string format, mode;
  long w = 0, h = 0, paletteBytes = 0;
  fields >> format >> mode >> w >> h >> paletteBytes;
  const auto pixelsStart = newline + 1;
  // Pixels count as one byte each: 320x200 with 768 palette bytes needs 64,768 bytes after the
  // newline.
  if (bytes.end() - pixelsStart < w * h + paletteBytes) return d;
  d.pixels.assign(pixelsStart, pixelsStart + w * h);
  d.palette.assign(pixelsStart + w * h, pixelsStart + w * h + paletteBytes);
  d.header = format + " " + mode + " " + std::to_string(w) + " " + std::to_string(h);
  return d;
}
