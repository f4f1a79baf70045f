// kelp-orbit-explore: its command line, the status line drawn over the picture, the script
// player of the tests and the SDL2 window, all on the engine of explore/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "explore/engine.h"
#include "explore/engine_input.h"

// What a command line asks for.
struct ExploreRequest {
  RenderView view;         // the start, on the screen's size
  ColourOptions colours;
  bool autoLimit = true;
  bool status = true;
  bool log = false;
  std::string script;      // "" for the window
  int threads = 1;
};
// Parses the arguments into request. -1 to go on, or the exit code to end with (0 after
// --help or --version, 1 a view that cannot be read, 2 a usage error) with the one line for
// standard error in message.
int parseExploreCommand(int argc, char** argv, ExploreRequest& request, std::string& message);

// The status line over the frame's last rows (at most 32 pixels), the note, the limit being
// typed and, when asked, the key help over the picture.
void drawStatus(std::vector<uint32_t>& argb, ScreenSize size, const EngineStatus& status,
                const ExploreSession& session, double fps);

// The line --log prints for a picture at rest.
std::string logLine(const RenderView& view, double previewMs, double exactMs);

// The picture at rest as kelp-orbit-render writes it (its text chunks too, but the program's
// name), through the atomic writer; false and the reason otherwise.
bool writeRestPicture(const RestPicture& picture, const std::string& path, std::string& reason);

// Plays a script (see the manual page) on the engine; the exit code.
int playScript(const ExploreRequest& request);
// The window until it is closed; the exit code.
int runWindow(const ExploreRequest& request);
