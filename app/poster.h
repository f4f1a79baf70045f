// The last plot's view as a large picture, for a backend to offer (the window's Shift+F12).
#pragma once

#include <string>

#include "platform/filewriter.h"

constexpr int PosterSize = 1800;  // pixels across and down

// Renders the view the last plot started from (the start-up view before any plot) at
// PosterSize x PosterSize on every core as a PNG into the file, begun by the caller, who
// names it; false and the reason otherwise, with the file dropped.
bool savePlotPoster(AtomicFile& file, std::string& reason);
// The key and text of the PNG text chunk that carries a picture's view, for the view of the
// last plot (180x180, as the plot draws it): a screenshot carries it as the renderer's
// pictures carry theirs, and the renderer takes the screenshot for its view.
struct PictureText {
  std::string key, text;
};
PictureText plotViewText();
