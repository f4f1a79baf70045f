// kelp-orbit-render's command line: the view of a parameter file or the start-up view,
// changed by options, rendered to a picture file with a progress bar and a summary.
#pragma once

#include <cstdint>
#include <string>

#include "render/colouring.h"
#include "render/view.h"

// What a command line asks for.
struct RenderRequest {
  RenderView view;
  std::string output;    // ends in .png, .pcx or .npy, any case; "" to draw nothing
  std::string saveView;  // the view file to write first, or ""
  ColourOptions colours;  // the program's bands unless options say otherwise
  int32_t limitCeiling = 0;  // --limit auto: the highest limit it may choose; 0 without it
  int threads = 1;
  bool quiet = false;
  bool findMinibrot = false;  // the view replaced by the minibrot it frames before anything
};
// Parses the arguments and reads the parameter file they name, into request. Answers -1 to
// go on with it, or the exit code to end with: 0 after --help or --version (whose text went
// to standard output), 1 a parameter file that cannot be read, 2 a usage error, with the
// one line for standard error in message.
int parseRenderCommand(int argc, char** argv, RenderRequest& request, std::string& message);
// kelp-orbit-render's whole run: parses the arguments, renders, reports; returns the exit
// code (0 done, 1 a file error, 2 a usage error), one line on standard error otherwise.
int renderCommand(int argc, char** argv);
