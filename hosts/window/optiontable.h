// kelp-orbit's options, one row each (cli/options.h): the parser, --help, the manual page
// and the completion are made from these.
#pragma once

#include "cli/options.h"

extern const OptionTable WindowOptionTable;
