// F12 screenshots and the title message that reports them.
#include "hosts/window/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "app/poster.h"
#include "hosts/window/places.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/filewriter.h"
#include "platform/platform.h"
#include "platform/png.h"

namespace {
// Writes the picture with write into a file that has no name, and names it with the first
// free one when it is complete: a save killed half way claims no name and leaves nothing.
bool saveUnderFreeName(const std::function<bool(AtomicFile&, std::string&)>& write, std::string& nameOrReason) {
  AtomicFile file;
  FileFault fault;
  if (!beginNewFile(file, "", fault)) {
    nameOrReason = fault.reason;
    return false;
  }
  if (!write(file, nameOrReason)) return false;
  auto nameOf = [](int number) {
    char name[16];
    std::snprintf(name, sizeof name, "KELP%04d.PNG", number);
    return std::string(name);
  };
  if (finishFileAsNew(file, nameOf, MaxScreenshots, nameOrReason, fault)) return true;
  nameOrReason = fault.error == EEXIST ? "every name up to KELP9999.PNG is taken" : fault.reason;
  return false;
}
}  // namespace

bool saveScreenshot(const uint8_t* indices, const uint8_t* palette6bit, std::string& nameOrReason) {
  return saveUnderFreeName(
      [&](AtomicFile& file, std::string& reason) {
        std::vector<uint8_t> bytes;
        const PictureText view = plotViewText();
        if (!palettedPngBytes(DisplayWidth, DisplayHeight, indices, palette6bit, view.key, view.text, bytes)) {
          reason = "the picture cannot be made";
          return false;
        }
        if (putBytes(file, bytes.data(), bytes.size())) return true;
        reason = std::strerror(file.error);
        return false;
      },
      nameOrReason);
}

void takePlotPoster() {
  std::string result;
  const bool saved = saveUnderFreeName(savePlotPoster, result);
  showTitleNote(saved ? "saved the plot at " + std::to_string(PosterSize) + "x" + std::to_string(PosterSize) +
                            " as " + fullPathOf(result)
                      : "cannot save the plot's picture: " + result);
}

void takeScreenshot(const uint8_t* registers) {
  std::string result;
  const bool saved = saveScreenshot(DisplayMemory, registers, result);
  showTitleNote(saved ? "saved " + fullPathOf(result) : "cannot save a screenshot: " + result);
}
