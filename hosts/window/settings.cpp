// The window's remembered settings.
#include "hosts/window/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "hosts/window/options.h"
#include "hosts/window/title.h"
#include "platform/filehead.h"
#include "platform/filewriter.h"

using namespace kelp::window;

// Turns the window's choices into a small text file and back. readSettings gives each line to
// takeLine and hands over the result only when the whole file was good; settingsText and
// writeSettings go the other way. Settings holds the path and the choices last kept: rememberIn
// fills it, and later changes go through keep, which compares them with it before writing.
// rememberIn has to come first, since an empty path turns writing off.
SettingsState kelp::window::Settings;

namespace {
bool yesNo(const std::string& value, bool& out) {
  if (value != "yes" && value != "no") return false;
  out = value == "yes";
  return true;
}

// A part of a line as a warning quotes it: short, and nothing a terminal would act on.
std::string quoted(const std::string& text) { return "'" + printableText(text, 40) + "'"; }

// A line's fault, "" when it is good.
std::string takeLine(const std::string& line, RememberedSettings& s) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return quoted(line) + " is not key=value";
  const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
  bool ok = false;
  if (key == "scale") {
    // The checks run before std::stoi, which throws on text that is no number or is too large.
    // "07" gives 7; "0" passes here and fails the range test below; "100" is already too long.
    ok = !value.empty() && value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
    if (ok) s.scale = std::stoi(value);
    ok = ok && s.scale >= 1 && s.scale <= MaxScale;
  } else if (key == "fullscreen") {
    ok = yesNo(value, s.fullscreen);
  } else if (key == "aspect") {
    ok = value == "4:3" || value == "square";
    // A bad value sets this too, but the fault returned below makes readSettings drop s.
    s.tallPixels = value == "4:3";
  } else {
    return "unknown setting " + quoted(key);
  }
  return ok ? "" : "bad value " + quoted(value) + " for " + key;
}

bool makeParents(const std::string& path) {
  // The search starts at 1 to skip the root's slash, and the part after the last slash is the file
  // itself: /a/b/settings makes /a, then /a/b. A folder that exists already is no failure.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    if (mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
  return true;
}

void keep(RememberedSettings changed) {
  if (Settings.path.empty() || changed == Settings.kept) return;
  // kept changes before the write, so a choice whose write failed is not tried again when
  // repeated; the next different choice writes them all.
  Settings.kept = changed;
  keepSettingsNow();
}
}  // namespace

void keepSettingsNow() {
  if (Settings.path.empty()) return;
  std::string problem;
  // The write is tried on every call; warned only silences the message after the first failure.
  if (!writeSettings(Settings.path, Settings.kept, problem) && !Settings.warned) {
    std::fprintf(stderr, "kelp-orbit: cannot remember the settings in %s: %s\n",
                 printableText(Settings.path).c_str(), problem.c_str());
    Settings.warned = true;
  }
}

std::string settingsPath(const std::string& configHome, const std::string& home) {
  // A relative XDG_CONFIG_HOME is invalid and to be ignored, the base directory rules say.
  if (!configHome.empty() && configHome[0] == '/') return configHome + "/kelp-orbit/settings";
  if (!home.empty()) return home + "/.config/kelp-orbit/settings";
  return "";
}

SettingsFile readSettings(const std::string& path, RememberedSettings& settings, std::string& problem) {
  settings = RememberedSettings{};
  problem.clear();
  // Opened without waiting and read only when regular, and only so far: a FIFO, a device
  // or a huge file in its place must neither hold the window up nor fill its memory.
  std::string whole(MaxSettingsBytes + 1, '\0');
  const FileHead head = readFileHead(path.c_str(), reinterpret_cast<uint8_t*>(whole.data()), whole.size());
  switch (head.outcome) {
    case FileHead::Read:
      break;
    case FileHead::CannotOpen:
      // No file is an ordinary state, so problem stays empty.
      if (head.error == ENOENT) return SettingsFile::Missing;
      problem = std::strerror(head.error);
      return SettingsFile::Faulty;
    case FileHead::NotRegular:
      problem = "it is not a regular file";
      return SettingsFile::Unusable;
    default:
      problem = std::strerror(head.error);
      return SettingsFile::Faulty;
  }
  // The buffer has one byte more than the limit, which tells a longer file from one of exactly
  // MaxSettingsBytes, which passes.
  if (head.size > MaxSettingsBytes) {
    problem = "it is longer than " + std::to_string(MaxSettingsBytes) + " bytes";
    return SettingsFile::Faulty;
  }
  whole.resize(head.size);
  std::istringstream lines(whole);
  std::string line;
  // Lines collect here, so a bad line late in the file leaves settings at its defaults. A missing
  // key keeps its default, and a repeated one takes the later value.
  RememberedSettings read;
  // Blank lines and # lines count too, so the number in a warning matches what an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::string fault = takeLine(line, read);
    if (!fault.empty()) {
      problem = "line " + std::to_string(number) + ": " + fault;
      return SettingsFile::Faulty;
    }
  }
  settings = read;
  return SettingsFile::Read;
}

std::string settingsText(const RememberedSettings& s) {
  std::string text = "# The Kelp Orbit window's choices, kept between runs.\n";
  // A scale of 0 gets no line: takeLine refuses it, and the whole file would then read as faulty.
  if (s.scale > 0) text += "scale=" + std::to_string(s.scale) + "\n";
  text += std::string("fullscreen=") + (s.fullscreen ? "yes" : "no") + "\n";
  text += std::string("aspect=") + (s.tallPixels ? "4:3" : "square") + "\n";
  return text;
}

bool writeSettings(const std::string& path, const RememberedSettings& settings, std::string& problem) {
  const std::string text = settingsText(settings);
  if (!makeParents(path)) {
    problem = std::strerror(errno);
    return false;
  }
  // All or nothing: a reader sees the old settings or the new ones, and two windows never
  // write into one file.
  FileFault fault;
  if (!writeFileAtomically(path, text.data(), text.size(), fault)) {
    problem = fault.reason;
    return false;
  }
  return true;
}

// Writes nothing itself, so a missing or faulty file stays as it is until keepSettingsNow or a
// changed choice writes it.
void rememberIn(const std::string& path, const RememberedSettings& settings) {
  Settings.path = path;
  Settings.kept = settings;
  Settings.warned = false;
}

void rememberScale(int scale) {
  // Starting from kept carries the other choices into the file unchanged.
  RememberedSettings changed = Settings.kept;
  changed.scale = scale;
  keep(changed);
}

void rememberFullscreen(bool on) {
  RememberedSettings changed = Settings.kept;
  changed.fullscreen = on;
  keep(changed);
}

void rememberTallPixels(bool on) {
  RememberedSettings changed = Settings.kept;
  changed.tallPixels = on;
  keep(changed);
}
