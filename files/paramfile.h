// Parameter files (".SET") on disk: their names, saving and loading; their bytes are
// codec/paramcodec.h's.
#pragma once

#include <string>
#include <string_view>

// The base name without its trailing blanks, then the extension.
std::string makeFileName(std::string_view baseName, std::string_view extension);
// True when something has that name: a file exists when its name does. Never stops the program.
bool fileExists(const std::string& fileName);
// Writes FractalParams in the current layout to baseName.SET.
void saveParamFile(std::string_view baseName);
// Reads baseName.SET into FractalParams in the layout its size shows and answers true; a
// missing file, or one that is not a regular file the user may read, changes nothing and
// answers false. A size of neither 14 nor at least 26
// bytes stops the program. The caller redraws what the settings show.
bool loadParamFile(std::string_view baseName);
