// kelp-orbit's options: names, help, manual paragraph and completion of each.
#include "hosts/window/optiontable.h"

namespace {
const OptionRow Rows[] = {
    {"file", "FILE.SET",
     "start with this parameter file loaded, as the file dialog\n"
     "loads one (nothing is plotted until the start icon)",
     "Start with this parameter file loaded, as the file dialog loads one: the readouts, sliders and\n"
     "mode show it, and nothing is plotted until the start icon.\n"
     "A file that cannot be loaded is reported on standard error and in the title bar, and the\n"
     "program starts without it.",
     "file:SET"},
    {"--scale", "N",
     "open the window at N times 320x200 (N from 1 to 16, at most\n"
     "what fits the desktop); without it, the size last used, or the\n"
     "largest whole multiple that fits the desktop",
     "Open the window at\n"
     ".I N\n"
     "times 320x200\n"
     ".RI ( N\n"
     "from 1 to 16), but never larger than the desktop's usable area: a scale that does not fit\n"
     "becomes the largest that does, which is said in one line.\n"
     "Without it, the scale last used, or the largest whole multiple that fits the desktop.",
     "words:1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
    {"--fullscreen", "", "start full screen", "Start full screen.", ""},
    {"--dir", "DIR",
     "read and write the program's files in DIR (made if missing);\n"
     "without it, the current directory",
     "Read and write the program's files (parameter files, PCX pictures, screenshots) in\n"
     ".IR DIR ,\n"
     "which is made when missing.\n"
     "A folder that cannot be made or used ends the program with one line and exit code 1.",
     "dir"},
    {"--desktop", "",
     "as started from the desktop menu: the files go to the folder\n"
     "\"Kelp Orbit\" in the pictures folder (or in the home folder)",
     "Work as started from the desktop menu: the files go to the folder\n"
     ".B Kelp Orbit\n"
     "in the pictures folder that the desktop names (XDG_PICTURES_DIR in\n"
     ".IR user-dirs.dirs ),\n"
     "or in the home folder when it names none.\n"
     "The menu entry starts the program with this option; without it (and without\n"
     ".BR \\-\\-dir )\n"
     "the working directory is the current one.",
     ""},
    {"--record", "FILE",
     "write the session to FILE as it runs, a script that\n"
     "kelp-orbit-replay plays back to the same screen",
     "Write the session to\n"
     ".I FILE\n"
     "as it runs, a script that\n"
     ".BR kelp-orbit-replay (6)\n"
     "plays back to the same screen.\n"
     "A recording starts where the program starts, so it cannot be given with a\n"
     ".IR FILE.SET ,\n"
     "and files dropped on the window are not loaded while it runs.",
     "file"},
    {"-h,--help", "", "show this help and end", "Show the options and the window's keys, and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
}  // namespace

// The header's extern declaration gives this const object external linkage, while Rows stays
// private to this file. parseWindowOptions binds rows one by one by name, so a new row is not
// accepted on the command line until a binding is added there too.
const OptionTable WindowOptionTable{"kelp-orbit", Rows};
