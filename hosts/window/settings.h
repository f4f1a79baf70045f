// What the window remembers between runs: its scale, full screen and the 4:3 shape, as
// key=value lines in $XDG_CONFIG_HOME/kelp-orbit/settings (~/.config/... without it).
// Only the window's own choices are kept; the program inside it keeps nothing.
#pragma once

#include <cstddef>
#include <string>

// The remembered choices; a scale of 0 means none is remembered.
struct RememberedSettings {
  int scale = 0;
  bool fullscreen = false;
  bool tallPixels = false;
  bool operator==(const RememberedSettings&) const = default;
};

// Settings are a few lines; a longer file is not theirs.
constexpr size_t MaxSettingsBytes = 4096;

// How reading the settings file went: Unusable is a name that is not a regular file (a
// folder, a FIFO, a device), which is neither read nor written.
enum class SettingsFile { Missing, Read, Faulty, Unusable };

// The settings file's path from XDG_CONFIG_HOME and HOME; "" when neither is set.
std::string settingsPath(const std::string& configHome, const std::string& home);
// Reads the file, never waiting for it. Faulty (an unreadable or too long file, a line that
// is not key=value, an unknown key, a value out of range) and Unusable leave settings at
// their defaults and say why in one line, which quotes at most a short, escaped part of
// the file.
SettingsFile readSettings(const std::string& path, RememberedSettings& settings, std::string& problem);
// The settings as the file's lines: "scale=N" (when one is remembered), "fullscreen=yes|no",
// "aspect=4:3|square".
std::string settingsText(const RememberedSettings& settings);
// Replaces the file (making its folder) all or nothing, as platform/filewriter.h writes.
// False, with the reason, when it cannot be written.
bool writeSettings(const std::string& path, const RememberedSettings& settings, std::string& problem);
// From now on the window's choices are kept in path, which holds these settings now.
void rememberIn(const std::string& path, const RememberedSettings& settings);
// Writes what is kept now (a missing or faulty file made good); a failure is one line on
// standard error.
void keepSettingsNow();
// The window's choices as they change; each writes the file when it differs from what is
// kept. Without rememberIn (tests, the benchmarks) nothing is written.
void rememberScale(int scale);
void rememberFullscreen(bool on);
void rememberTallPixels(bool on);

// --- Globals ---------------------------------------------------------------------------
namespace kelp::window {
struct SettingsState {
  std::string path;         // the settings file; "" while nothing is remembered
  RememberedSettings kept;  // what the file holds
  bool warned = false;      // a failed write has been reported (once is enough)
};
extern SettingsState Settings;
}  // namespace kelp::window
