// kelp-orbit-render's options: names, help, manual paragraph and completion of each.
#include "render/optiontable.h"

namespace {
// Spells out the program's options as constant text and joins three groups of rows, the colour
// rows from the header in the middle, into the one table other files use. A row reads: names,
// value placeholder, short plain help, roff manual text, completion hint. Nothing here enforces a
// range, so a bound changed in the parser must be changed in both texts too. Adjacent literals
// merge: a lost comma shifts the later fields, a lost space fuses two words. In the manual text a
// macro such as .BR must follow a newline. Zoom example: Z = 2.4 gives a step of 0.01.
constexpr OptionRow FirstRows[] = {
    {"file", "FILE",
     "view to draw (.SET, .toml or .png): a parameter file, a view file or a PNG that carries its view; "
     "the start-up view without one",
     "The view to draw: a parameter file saved by the program (centre, zoom, iteration limit, mode\n"
     "and Julia constant), a view file (TOML) or a PNG picture this program wrote, which carries\n"
     "its view.",
     "file:SET,toml,png"},
    {"-o,--output", "PICTURE", "picture to write, .png, .pcx or .npy (the counts)",
     "The picture to write, its name ending in\n"
     ".BR .png ,\n"
     ".B .pcx\n"
     "or\n"
     ".B .npy\n"
     "(the escape counts);\n"
     "required unless\n"
     ".B \\-\\-save\\-view\n"
     "is given.\n"
     "A PCX picture is at most 65534 pixels wide.",
     "file:png,pcx,npy"},
    {"--save-view", "FILE", "write the view and its colours to this view file (TOML); nothing is drawn without -o",
     "Write the view to\n"
     ".I FILE\n"
     "as a view file (TOML), which this program reads back as its view, with a [colours] table\n"
     "of the colour options unless they are the program's bands; nothing is drawn without\n"
     ".BR \\-o .",
     "file:toml"},
    {"--centre", "X,Y", "centre of the picture, real and imaginary part, decimals of any length",
     "The centre of the picture, real and imaginary part, decimals of any length.", ""},
    {"--zoom", "Z",
     "the step is 0.024 / Z at 180 pixels; Z is magnification x multiplier, a decimal 1e-300 to 1e300000",
     "The zoom, the program's magnification times its multiplier: the step between pixels is\n"
     "0.024 /\n"
     ".I Z\n"
     "at 180 pixels.\n"
     "A decimal from 1e-300 to 1e300000; past about 1e10 the deep path draws it.",
     ""},
    {"--rotate", "DEGREES",
     "turn the picture DEGREES counter-clockwise about its middle, a decimal -360000 to 360000\n"
     "(90: the real axis across, the imaginary axis up)",
     "Turn the picture counter-clockwise by\n"
     ".I DEGREES\n"
     "about the middle of its pixels, a decimal from \\-360000 to 360000 (default 0).\n"
     "Unturned, the real axis runs down the picture and the imaginary axis across it;\n"
     ".B 90\n"
     "makes the real axis run across and the imaginary axis up. Whole quarter turns are exact:\n"
     "the unturned picture's pixels transposed or flipped.",
     ""},
    {"--stretch", "A,ANGLE",
     "stretch the picture A times (1/64 to 64) along the direction ANGLE degrees\n"
     "counter-clockwise from down the picture",
     "Stretch the picture\n"
     ".I A\n"
     "times (a decimal from 1/64 to 64) along the direction\n"
     ".I ANGLE\n"
     "degrees counter-clockwise from down the picture as it is drawn (whatever\n"
     ".BR \\-\\-rotate\n"
     "turns): what lies along that direction is shown A times longer.",
     ""},
    {"--limit", "N|auto[:MAX]",
     "iteration limit, 1 to 100000000 (default: the file's, or 15);\n"
     "auto: raised until the boundary stops changing, to MAX at most (default 1000000)",
     "The iteration limit, 1 to 100000000 (default: the file's, or 15).\n"
     ".BI auto [: MAX ]\n"
     "starts from that limit and doubles it while more than 1 pixel in 1000 of a small picture of\n"
     "the place escapes between the limit and twice it (or hardly any escapes at all), up to\n"
     ".I MAX\n"
     "(default 1000000); the summary and the picture's view say the limit used.",
     ""},
    {"--julia", "X,Y", "a Julia picture of the constant X + Yi, decimals of any length",
     "A Julia picture of the constant\n"
     ".IR X \" + \" Y i.",
     ""},
    {"--formula", "NAME[:D]",
     "what is iterated: mandelbrot (default), multibrot:D (z^D + c, D 3 to 8), burning-ship,\n"
     "tricorn, celtic, buffalo or perpendicular-burning-ship; with --julia its Julia sets",
     "What is iterated, z <- f(z) + c (with\n"
     ".BR \\-\\-julia ,\n"
     "its Julia sets):\n"
     ".B mandelbrot\n"
     "(z^2 + c, the default),\n"
     ".BI multibrot: D\n"
     "(z^D + c, D from 3 to 8),\n"
     ".B burning-ship\n"
     "((|x| + i|y|)^2 + c),\n"
     ".B tricorn\n"
     "(conj(z)^2 + c),\n"
     ".B celtic\n"
     "(|Re z^2| + i Im z^2 + c),\n"
     ".B buffalo\n"
     "(|Re z^2| + i|Im z^2| + c) or\n"
     ".B perpendicular-burning-ship\n"
     "((x + i|y|)^2 + c). The escape test is |z|^2 > 4 for each.",
     "words:mandelbrot multibrot:3 multibrot:4 multibrot:5 multibrot:6 multibrot:7 multibrot:8 burning-ship "
     "tricorn celtic buffalo perpendicular-burning-ship"},
    {"--mandelbrot", "", "a Mandelbrot picture, whatever the file says",
     "A Mandelbrot picture, whatever the file says.", ""},
    {"--size", "W[xH]", "width and height in pixels, 1 to 65535 each (default 180)",
     "Width and height in pixels, 1 to 65535 each (default 180; one number for a square).", ""},
    {"--find-minibrot", "", "frame the nearest minibrot of the view instead (again from its view: one inside)",
     "Draw, instead of the view, the nearest minibrot in it: its period from the atom domains of\n"
     "the view's centre, its nucleus by Newton's method, the zoom from its size, the limit 64\n"
     "periods or more; its period, size and nucleus are printed. The same from a view this\n"
     "made goes on to a deeper one inside that minibrot.",
     ""},
};
// These rows stand apart from the first group so that the shared colour rows can go between the
// two. Only --threads takes a value here; the empty second string of the other three marks them as
// flags, and the empty last string says there is nothing to complete. A short and a long spelling
// share one string, split by a comma, so both belong to a single row.
constexpr OptionRow LastRows[] = {
    {"--threads", "N", "threads to compute on (default: every core)",
     "The threads to compute on (default: every core).", ""},
    {"-q,--quiet", "", "no progress bar and no summary", "No progress bar and no summary.", ""},
    {"-h,--help", "", "show this help and end", "Show the options and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
// The three groups become one array at compile time, in the order given: 13 rows about the view
// and the picture, 7 about colour, 4 general, 24 in all. With auto the length follows from the
// groups, so a row added to one of them needs no count changed here. Being constexpr at namespace
// scope, the array is ready before any run-time initialisation and lasts as long as the program,
// so the table below may safely refer to it.
constexpr auto Rows = joinRows(FirstRows, RenderColourRows, LastRows);
}  // namespace

// This stands outside the unnamed namespace because other files link to it. A const object at
// namespace scope would normally be private to its file; the extern declaration in the included
// header is what gives this one external linkage, so that include must stay. The string is the
// program's name as the user types it, and Rows itself stays local, reached through this table
// alone.
const OptionTable RenderOptionTable{"kelp-orbit-render", Rows};
