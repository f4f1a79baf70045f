// Putting the window's start together.
#include "hosts/window/startup.h"

#include <cstdio>

#include "hosts/window/places.h"
#include "hosts/window/settings.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"

using namespace kelp::window;

// Puts command line options, environment and remembered settings together for the window's start.
// An explicit folder wins over the desktop one; startWithSettings hands the file's path to
// rememberIn and fills the start fields in Window, so it has to run before the window is created.
std::string workFolderFor(const WindowOptions& options) {
  if (!options.dir.empty()) return fullPathOf(options.dir);
  if (options.desktop) {
    const std::string home = environmentValue("HOME");
    return desktopFolder(home.empty() ? "/tmp" : home, environmentValue("XDG_CONFIG_HOME"));
  }
  return "";
}

SettingsFile startWithSettings(const std::string& path, const WindowOptions& options) {
  RememberedSettings kept;
  std::string problem;
  // An empty path counts as Read: nothing is opened or reported, and kept stays at its defaults.
  const SettingsFile state = path.empty() ? SettingsFile::Read : readSettings(path, kept, problem);
  if (state == SettingsFile::Faulty)
    std::fprintf(stderr, "kelp-orbit: ignoring the settings in %s (%s); they are written again\n",
                 printableText(path).c_str(), problem.c_str());
  if (state == SettingsFile::Unusable)
    std::fprintf(stderr, "kelp-orbit: ignoring the settings in %s (%s); nothing is kept there\n",
                 printableText(path).c_str(), problem.c_str());
  rememberIn(state == SettingsFile::Unusable ? "" : path, kept);
  // Options go into Window but not into kept: with scale=3 in the file and 5 asked for, this run
  // starts from 5 and 3 stays remembered.
  Window.startScale = options.scale > 0 ? options.scale : kept.scale;
  Window.startFullscreen = options.fullscreen || kept.fullscreen;
  Window.tallPixels = kept.tallPixels;
  return state;
}

void reportSave(const char* name) { showTitleNote("saved " + fullPathOf(name)); }
