// Parameter files on disk: their names, the test for one, and saving and loading through
// the codec.
#include "files/paramfile.h"

#include <cstddef>

#include "codec/paramcodec.h"
#include "platform/platform.h"

using namespace kelp::fractal;

std::string makeFileName(std::string_view baseName, std::string_view extension) {
  size_t end = baseName.size();
  while (end > 0 && baseName[end - 1] == ' ') --end;
  std::string name(baseName.substr(0, end));
  name.append(extension);
  return name;
}

bool fileExists(const std::string& fileName) { return fileStatusOf(fileName.c_str()).named; }

void saveParamFile(std::string_view baseName) {
  uint8_t bytes[CurrentLayoutBytes];
  encodeParams(Params, bytes);
  writeWholeFile(makeFileName(baseName, ".SET").c_str(), bytes, sizeof bytes);
}

bool loadParamFile(std::string_view baseName) {
  const std::string fileName = makeFileName(baseName, ".SET");
  if (!fileStatusOf(fileName.c_str()).readable) return false;
  uint8_t bytes[CurrentLayoutBytes];
  const size_t length = readWholeFile(fileName.c_str(), bytes, sizeof bytes);
  // A size of no layout stops the program like a read past the file's end.
  if (!paramFileSizeLoads(length)) {
    const std::string what = "cannot read " + fileName + ": the file ends before its last setting";
    stopWithRunTimeError(ErrorDiskRead, what.c_str());
  }
  decodeParams(bytes, length, Params);
  return true;
}
