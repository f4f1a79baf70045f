// kelp-orbit: the program in a desktop window.
#include "app/main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/window/openfile.h"
#include "hosts/window/options.h"
#include "hosts/window/places.h"
#include "hosts/window/record.h"
#include "hosts/window/settings.h"
#include "hosts/window/startup.h"
#include "hosts/window/title.h"
#include "hosts/window/window.h"
#include "platform/mainguard.h"
#include "platform/platform.h"

namespace {
int run(int argc, char** argv) {
  WindowOptions options;
  std::string problem;
  switch (parseWindowOptions(argc, argv, options, problem)) {
    case CommandLineAction::Invalid:
      std::fprintf(stderr, "kelp-orbit: %s\n%s", problem.c_str(), UsageText);
      return 2;
    case CommandLineAction::Help:
      std::fputs(HelpText.c_str(), stdout);
      return 0;
    case CommandLineAction::Version:
      std::puts(VersionText);
      return 0;
    case CommandLineAction::Run:
      break;
  }
  // Names on the command line are meant from where it was typed, before --dir moves away.
  const std::string file = options.file.empty() ? "" : fullPathOf(options.file);
  // A script that cannot be written is a fault of the command line: reported before any window.
  errno = 0;
  if (!options.recordPath.empty() && !startRecording(options.recordPath.c_str())) {
    const int cause = errno;
    std::fprintf(stderr, "kelp-orbit: cannot write %s: %s\n", options.recordPath.c_str(),
                 cause ? std::strerror(cause) : "the file cannot be created");
    return 1;
  }
  const std::string folder = workFolderFor(options);
  std::string reason;
  if (!folder.empty() && !enterFolder(folder, reason)) {
    std::fprintf(stderr, "kelp-orbit: cannot keep the files in %s: %s\n", folder.c_str(), reason.c_str());
    return 1;
  }
  const SettingsFile settings =
      startWithSettings(settingsPath(environmentValue("XDG_CONFIG_HOME"), environmentValue("HOME")), options);
  FileWritten = reportSave;
  openDisplay();
  // Only a window that opens makes or mends the settings file.
  if (settings != SettingsFile::Read) keepSettingsNow();
  startKelpOrbit();
  if (!file.empty())
    openFileAtStart(file);
  else if (settings == SettingsFile::Missing)
    showTitleNote(FirstStartHint, TitleHintNanos);
  runMainLoop();
}
}  // namespace

int main(int argc, char** argv) { return runTellingFailures("kelp-orbit", run, argc, argv); }
