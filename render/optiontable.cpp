// kelp-orbit-render's options: names, help, manual paragraph and completion of each.
#include "render/optiontable.h"

namespace {
const OptionRow Rows[] = {
    {"file", "FILE.SET",
     "view to draw: a parameter file (.SET), a view file (.toml) or a PNG this program wrote; "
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
    {"--save-view", "FILE", "write the view to this view file (TOML); nothing is drawn without -o",
     "Write the view to\n"
     ".I FILE\n"
     "as a view file (TOML), which this program reads back as its view; nothing is drawn without\n"
     ".BR \\-o .",
     "file:toml"},
    {"--centre", "X,Y", "centre of the picture, real and imaginary part, decimals of any length",
     "The centre of the picture, real and imaginary part, decimals of any length.", ""},
    {"--zoom", "Z",
     "the step is 0.024 / Z at 180 pixels; Z is magnification x multiplier, a decimal of any size",
     "The zoom, the program's magnification times its multiplier: the step between pixels is\n"
     "0.024 /\n"
     ".I Z\n"
     "at 180 pixels.\n"
     "A decimal of any size, at least 1e-300.",
     ""},
    {"--limit", "N", "iteration limit, 1 to 100000000 (default: the file's, or 15)",
     "The iteration limit, 1 to 100000000 (default: the file's, or 15).", ""},
    {"--julia", "X,Y", "a Julia picture of the constant X + Yi, decimals of any length",
     "A Julia picture of the constant\n"
     ".IR X \" + \" Y i.",
     ""},
    {"--mandelbrot", "", "a Mandelbrot picture, whatever the file says",
     "A Mandelbrot picture, whatever the file says.", ""},
    {"--size", "W[xH]", "width and height in pixels, 1 to 65535 each (default 180)",
     "Width and height in pixels, 1 to 65535 each (default 180; one number for a square).", ""},
    {"--colouring", "KIND", "bands (the program's colours, default), smooth, or distance (filaments as lines)",
     "How the pixels are coloured:\n"
     ".B bands\n"
     "(the default) the program's fifteen colours by the count, a paletted picture;\n"
     ".B smooth\n"
     "a continuous count (z iterated on past the escape to a large radius) through a gradient;\n"
     ".B distance\n"
     "the same, darkened to the interior colour within a pixel of the set, so that its\n"
     "filaments show as lines. Both make an RGB picture.",
     "words:bands smooth distance"},
    {"--palette", "NAME|FILE",
     "the gradient: program (default), kelp, ember, ocean, grey,\na gradient file or a 256-colour .map file",
     "The gradient of\n"
     ".B smooth\n"
     "and\n"
     ".BR distance :\n"
     "a built-in one\n"
     ".RB ( program ,\n"
     "the program's own colours, the default;\n"
     ".BR kelp ,\n"
     ".BR ember ,\n"
     ".BR ocean ,\n"
     ".BR grey ),\n"
     "a gradient file (a stop a line, \\(lqPOSITION #RRGGBB\\(rq, positions from 0 up to 1,\n"
     "rising; lines starting with # are comments) or a .map file of 256 lines \\(lqR G B\\(rq.",
     "file:map,txt,gradient"},
    {"--palette-offset", "X", "where in the gradient count 0 falls, in passes (default 0)",
     "Where in the gradient count 0 falls, in passes of the gradient (default 0).", ""},
    {"--palette-scale", "S|log:S",
     "counts one pass of the gradient spans (default 15 for program, 24 for the others);\nlog:S: logarithmic, S the count ending the first pass",
     "The counts one pass of the gradient spans (default 15 for\n"
     ".BR program ,\n"
     "24 for the others);\n"
     ".BI log: S\n"
     "makes it logarithmic: the place in the gradient is log2(1 + count) / log2(1 + S).",
     ""},
    {"--interior", "COLOUR", "the colour inside the set: #RRGGBB, black (default) or white",
     "The colour of the pixels inside the set with\n"
     ".B smooth\n"
     "and\n"
     ".BR distance :\n"
     ".BR #RRGGBB ,\n"
     ".B black\n"
     "(the default) or\n"
     ".BR white .",
     ""},
    {"--samples", "N", "N x N samples a pixel, 1 to 16, averaged in linear light (an RGB picture)",
     "Anti-aliasing: N x N samples a pixel at fixed places inside it, averaged in linear light;\n"
     "1 to 16 (default 1). Any N above 1 makes an RGB picture.",
     ""},
    {"--depth", "BITS", "bits a colour component of an RGB picture: 8 (default) or 16",
     "The bits a colour component of an RGB picture holds: 8 (the default) or 16.", "words:8 16"},
    {"--threads", "N", "threads to compute on (default: every core)",
     "The threads to compute on (default: every core).", ""},
    {"-q,--quiet", "", "no progress bar and no summary", "No progress bar and no summary.", ""},
    {"-h,--help", "", "show this help and end", "Show the options and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
}  // namespace

const OptionTable RenderOptionTable{"kelp-orbit-render", Rows};
