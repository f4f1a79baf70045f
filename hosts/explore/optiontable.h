// kelp-orbit-explore's options, one row each (cli/options.h): the parser, the manual page and
// the completion are made from these. A new option: its row here, its parser line in
// command.cpp (addOptionRow / addFlagRow with the row's name).
#pragma once

#include "cli/options.h"

extern const OptionTable ExploreOptionTable;
