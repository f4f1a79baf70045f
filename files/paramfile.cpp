// Parameter files on disk: their names, the test for one, and saving and loading through
// the codec.
#include "files/paramfile.h"

#include <cstddef>

#include "codec/paramcodec.h"
#include "platform/platform.h"

namespace {

// Reads exactly the first `bytes` bytes of the file; a shorter file stops the program like
// a read past its end.
void readLayout(const std::string& fileName, uint8_t* buffer, size_t bytes) {
  if (readWholeFile(fileName.c_str(), buffer, bytes) < bytes) {
    const std::string what = "cannot read " + fileName + ": the file ends before its last setting";
    stopWithRunTimeError(ErrorDiskRead, what.c_str());
  }
}

}  // namespace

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
  // The size alone tells the layouts apart; what the words say is never checked.
  const size_t length = fileSizeOf(fileName.c_str()) == static_cast<long>(OlderLayoutBytes)
                            ? OlderLayoutBytes
                            : CurrentLayoutBytes;
  uint8_t bytes[CurrentLayoutBytes];
  readLayout(fileName, bytes, length);
  decodeParams(bytes, length, Params);
  return true;
}
