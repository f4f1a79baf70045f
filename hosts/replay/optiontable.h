// kelp-orbit-replay's options, one row each (cli/options.h): the parser, the manual page and
// the completion are made from these.
#pragma once

#include "cli/options.h"

extern const OptionTable ReplayOptionTable;
