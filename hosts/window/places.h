// Where the window program keeps its files: the working directory that --dir or --desktop
// choose (the current one otherwise), and full paths for what it tells the user.
#pragma once

#include <string>

constexpr char DesktopFolderName[] = "Kelp Orbit";

// The name as a full path: a relative one is taken from the working directory.
std::string fullPathOf(const std::string& name);
// The folder a person finds the files of a session started from the desktop menu in:
// "Kelp Orbit" in the pictures folder that user-dirs.dirs (in configHome, or home/.config
// when configHome is empty) names, else "Kelp Orbit" in home.
std::string desktopFolder(const std::string& home, const std::string& configHome);
// Makes the folder (and the folders above it) when missing and makes it the working
// directory; false, with the reason, when it cannot be made or entered.
bool enterFolder(const std::string& folder, std::string& reason);
// The environment variable's value, "" when unset.
std::string environmentValue(const char* name);
