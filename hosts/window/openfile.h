// Parameter files handed to the window: FILE.SET on the command line, a file dropped on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes when it is a parameter file that loads: its name ends in .SET (in any
// case), it can be read and its size is one of the layouts'. Otherwise false and the reason.
bool readParamFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason);
// FILE.SET of the command line, after start-up and before the first pass: loaded as the
// file dialog loads one, or reported on standard error and in the title bar; the program
// goes on either way. False when it did not load.
bool openFileAtStart(const std::string& path);
// A file dropped on the window: loaded while the program polls the mouse and the main
// screen waits and no session is recorded, else ignored with a note in the title bar.
void takeDroppedFile(const char* path);
