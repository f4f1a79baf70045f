// Picture files as an independent decoder reads them: Debian's python3-pil.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedPicture {
  std::string header;  // "format mode width height"; empty when the file did not decode
  std::vector<uint8_t> pixels, palette;
};

// Decodes dir/file with PIL, through a script and an output file of its own in dir; any
// size, also above PIL's own guard against huge pictures. Records a failure when it cannot.
DecodedPicture decodeWithPil(const std::string& dir, const std::string& file);
