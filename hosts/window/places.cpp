// The working directory of the window program and the paths it reports.
#include "hosts/window/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/filehead.h"

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string fullPathOf(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return name;
  std::string path = cwd;
  std::free(cwd);
  return path + (path.back() == '/' ? "" : "/") + name;
}

namespace {
// XDG_PICTURES_DIR="$HOME/Pictures" as xdg-user-dirs writes it: a quoted value, absolute
// or starting with $HOME/. Empty when the file names none or names the home folder itself,
// which is how a desktop says it has no such folder.
std::string picturesFolder(const std::string& home, const std::string& configHome) {
  // Read without waiting, only when regular and only so far: a FIFO or a device by that
  // name must not hold the start up, a huge file not fill the memory.
  constexpr size_t MostBytes = 65536;
  std::string text(MostBytes + 1, '\0');
  const std::string path = (configHome.empty() ? home + "/.config" : configHome) + "/user-dirs.dirs";
  const FileHead head = readFileHead(path.c_str(), reinterpret_cast<uint8_t*>(text.data()), text.size());
  text.resize(head.outcome == FileHead::Read && head.size <= MostBytes ? head.size : 0);
  std::istringstream in(text);
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;
  }
  std::string homeTrimmed = home;
  while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
  return found == homeTrimmed ? "" : found;
}
}  // namespace

std::string desktopFolder(const std::string& home, const std::string& configHome) {
  const std::string pictures = picturesFolder(home, configHome);
  return (pictures.empty() ? home : pictures) + "/" + DesktopFolderName;
}

bool enterFolder(const std::string& folder, std::string& reason) {
  // Each folder on the way down, as mkdir -p makes them.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string part = folder.substr(0, at);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      reason = std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = "it is not a folder";
    return false;
  }
  if (chdir(folder.c_str()) != 0 || access(".", W_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}
