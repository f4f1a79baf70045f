// Parameter files from the command line and from the desktop's drag and drop.
#include "hosts/window/openfile.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/hostfiles.h"
#include "hosts/window/places.h"
#include "hosts/window/record.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/filehead.h"

using namespace kelp::driver;

namespace {
// Larger than either layout; a longer file is read as the current layout, the rest ignored.
constexpr size_t ReadLimit = 4096;

bool endsInSet(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".set") == 0;
}

// Reported on standard error and, for a few seconds, in the title bar.
void reportUnloadable(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "kelp-orbit: cannot load %s: %s\n", path.c_str(), reason.c_str());
  showTitleNote("cannot load " + path + ": " + reason);
}
}  // namespace

bool readParamFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  if (!endsInSet(path)) {
    reason = "not a parameter file (.SET)";
    return false;
  }
  uint8_t chunk[ReadLimit];
  const FileHead head = readFileHead(path.c_str(), chunk, sizeof chunk);
  switch (head.outcome) {
    case FileHead::CannotOpen:
      reason = std::strerror(head.error);
      return false;
    case FileHead::NotRegular:
      reason = "not a file";
      return false;
    case FileHead::CannotRead:
      reason = "it cannot be read";
      return false;
    case FileHead::Read:
    case FileHead::CannotClose:  // every byte wanted is in
      break;
  }
  bytes.assign(chunk, chunk + head.size);
  if (!paramFileLoads(bytes.size())) {
    reason = "a parameter file has 14 or at least 26 bytes, this one " + std::to_string(bytes.size());
    bytes.clear();
    return false;
  }
  return true;
}

bool openFileAtStart(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!readParamFile(path, bytes, reason)) {
    reportUnloadable(path, reason);
    return false;
  }
  loadParamFileAtStart(bytes.data(), bytes.size());
  return true;
}

void takeDroppedFile(const char* path) {
  // Outside a poll the program is busy (a plot, the colours turning, a name being typed).
  if (!MouseDrv.polling || !mainScreenWaits()) {
    showTitleNote("a file is loaded only while the main screen waits (no box, no dialog open)");
    return;
  }
  // A recorded session must replay to the same screen, and the replay knows no drops.
  if (recordingOn()) {
    showTitleNote("a file is not loaded by a drop while the session is recorded");
    return;
  }
  std::vector<uint8_t> bytes;
  std::string reason;
  const std::string name = fullPathOf(path);
  if (!readParamFile(name, bytes, reason)) {
    reportUnloadable(name, reason);
    return;
  }
  loadParamFileNow(bytes.data(), bytes.size());
  showTitleNote("loaded " + name);
}
