// F12 screenshots and the title message that reports them.
#include "hosts/window/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/poster.h"
#include "hosts/window/places.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/platform.h"
#include "platform/png.h"

namespace {
std::string reasonOf(int error, const char* otherwise) { return error ? std::strerror(error) : otherwise; }

// Claims the first free name and has write put the picture there; a picture that cannot
// be written gives its name back.
template <class Write>
bool saveUnderFreeName(Write write, std::string& nameOrReason) {
  for (int number = 1; number <= MaxScreenshots; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "KELP%04d.PNG", number);
    // The exclusive create claims the name; the picture is then written into the file claimed.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      nameOrReason = reasonOf(errno, "the file cannot be created");
      return false;
    }
    close(fd);
    if (!write(name, nameOrReason)) {
      std::remove(name);
      return false;
    }
    nameOrReason = name;
    return true;
  }
  nameOrReason = "every name up to KELP9999.PNG is taken";
  return false;
}
}  // namespace

bool saveScreenshot(const uint8_t* indices, const uint8_t* palette6bit, std::string& nameOrReason) {
  return saveUnderFreeName(
      [&](const char* name, std::string& reason) {
        errno = 0;
        if (writePalettedPng(name, indices, palette6bit)) return true;
        reason = reasonOf(errno, "the picture cannot be written");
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
