// kelp-orbit-replay's options: names, help, manual paragraph and completion of each.
#include "hosts/replay/optiontable.h"

namespace {
// Supplies the rows that run in main.cpp looks up by long name, so a renamed option must change
// there too, and a new one without a branch is refused as unknown.
const OptionRow Rows[] = {
    {"script", "SCRIPT", "the script: a file, or - for standard input",
     "The script to run: a file, or\n"
     ".B \\-\n"
     "for standard input.",
     "file"},
    {"--no-mouse", "", "answer that no mouse driver is there",
     "Answer that no mouse driver is there: the program writes its message and ends.", ""},
    {"-h,--help", "", "show the usage and end", "Show the usage and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
}  // namespace

// A namespace-scope const is local to its file by default; the header's extern declaration makes
// this one linkable from main.cpp.
const OptionTable ReplayOptionTable{"kelp-orbit-replay", Rows};
