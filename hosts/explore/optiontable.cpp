// kelp-orbit-explore's options: names, help, manual paragraph and completion of each.
#include "hosts/explore/optiontable.h"

namespace {
// Describes the explorer's command line as constant data and ties the rows to the program's name
// in one exported table. A row's five strings are, in order, the option's spelling, the name of
// its value, the one-line help, the manual text and the completion hint. Where the second string
// is empty the option takes no value, and a comma in the first separates two spellings. The manual
// text is troff source, so its newlines count: a macro such as .BR or .BI works only at the start
// of a line. A hint starts with file or words, or is empty.
constexpr OptionRow Rows[] = {
    {"view", "VIEW", "the view to open: a view file, a PNG that carries its view, a .SET file or a view line",
     "The view to open (default: the program's start-up view): a view file (TOML, its colours\n"
     "too), a PNG picture the renderer wrote (it carries its view), a parameter file (.SET) or one\n"
     "line\n"
     ".RI centre= X , Y \" zoom=\" Z \" limit=\" N\n"
     "as Ctrl+C copies it.",
     "file:toml,png,SET"},
    {"--size", "WxH", "the window's size in pixels (default 1280x720)",
     "The window's size in pixels, 64 to 16384 each (default 1280x720); the picture is drawn at\n"
     "the window's own pixels, whatever its size or the display's scale.",
     ""},
    {"--limit", "N|auto", "the iteration limit, or auto (default): raised as the zoom deepens",
     "The iteration limit, 1 to 100000000, or\n"
     ".B auto\n"
     "(the default): raised while the picture's boundary pixels still escape late (a share of\n"
     "them within the last half of the limit), up to 1000000.",
     ""},
    {"--colouring", "KIND", "bands (default), smooth or distance", "How the pixels are coloured, as\n"
     ".BR kelp-orbit-render (6)\n"
     "takes it:\n"
     ".BR bands ,\n"
     ".B smooth\n"
     "or\n"
     ".BR distance .",
     "words:bands smooth distance"},
    {"--palette", "NAME", "the gradient of smooth and distance: program, kelp, ember, ocean or grey",
     "The built-in gradient of\n"
     ".B smooth\n"
     "and\n"
     ".BR distance .",
     "words:program kelp ember ocean grey"},
    {"--no-status", "", "no status line over the picture's last rows", "No status line over the picture.", ""},
    {"--log", "", "a line on standard output for each picture at rest, with its times",
     "For each picture at rest, one line on standard output: the view's one-line form, then\n"
     ".BI preview \" MS\"\n"
     "(from the input to the first picture shown) and\n"
     ".BI exact \" MS\"\n"
     "(from the input to the exact picture).",
     ""},
    {"--script", "FILE", "play a script of input events without a window, then end",
     "Play a script of input events without a window (the tests' way), then end: one event a\n"
     "line,\n"
     ".BI \"wheel \" \"X Y N\"\n"
     "(N notches, negative out;\n"
     ".B fine\n"
     "after them for Shift),\n"
     ".BI \"drag \" \"X1 Y1 X2 Y2\" ,\n"
     ".BI \"click \" \"X Y\" ,\n"
     ".BI \"double \" \"X Y\" ,\n"
     ".BI \"right \" \"X Y\" ,\n"
     ".BI \"key \" NAME\n"
     "(a character, Left, Right, Up, Down, PageUp, PageDown, Home, Backspace, Enter, Escape, F1,\n"
     "ctrl+s),\n"
     ".BI \"type \" TEXT ,\n"
     ".BI \"size \" WxH ,\n"
     ".B rest\n"
     "(wait until the picture is at rest),\n"
     ".BI \"screenshot \" FILE.png\n"
     "(the picture at rest, as\n"
     ".B kelp\\-orbit\\-render\n"
     "writes it) and\n"
     ".BI \"view \" FILE.toml\n"
     "(its view file); # starts a comment.",
     "file"},
    {"--threads", "N", "threads to compute on (default: every core)", "The threads to compute on (default: every core).",
     ""},
    {"-h,--help", "", "show this help and end", "Show the options and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
}  // namespace

// Being const, this table would be private to this source file but for the extern declaration in
// the included header, which gives it external linkage. Rows stays hidden in the unnamed
// namespace, and its length is counted by the compiler, so a new row needs no number changed. The
// words of --colouring and --palette stand both in the help and in the completion hint; a new word
// belongs in both.
const OptionTable ExploreOptionTable{"kelp-orbit-explore", Rows};
