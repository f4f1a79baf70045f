// The last plot's view as a large picture, for a backend to offer (the window's Shift+F12).
#pragma once

#include <string>

constexpr int PosterSize = 1800;  // pixels across and down

// Renders the view the last plot started from (the start-up view before any plot) at
// PosterSize x PosterSize on every core into path, a PNG; false and the reason otherwise.
bool savePlotPoster(const char* path, std::string& reason);
