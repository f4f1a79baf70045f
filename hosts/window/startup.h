// The window program's start: the folder for its files, the remembered settings and the
// options of the command line put together before the display opens.
#pragma once

#include <string>

#include "hosts/window/options.h"
#include "hosts/window/settings.h"

// The title's note at the first start, when nothing has been remembered yet.
constexpr char FirstStartHint[] =
    "left click the start icon (bottom left) to plot; a right click on any icon explains it";

// The folder --dir or --desktop asks for, as a full path; "" for the current directory.
std::string workFolderFor(const WindowOptions& options);
// The window's start from the settings file at path, the options winning for this run
// (they are not remembered); from then on the window's choices are remembered there. A
// file that cannot be read or makes no sense is reported in one line on standard error
// (keepSettingsNow writes it again once the window can open). Missing means the first start.
SettingsFile startWithSettings(const std::string& path, const WindowOptions& options);
// Tells the title where a file the program saved went (FileWritten's target).
void reportSave(const char* name);
