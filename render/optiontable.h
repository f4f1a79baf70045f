// kelp-orbit-render's options, one row each (cli/options.h): the parser, the manual page
// and the completion are made from these. A new option: its row here, its parser line in
// command.cpp (addOptionRow / addFlagRow with the row's name).
#pragma once

#include "cli/options.h"

// Offers the renderer's finished table by declaration only, while the colour rows are defined here
// in full: joining rows at compile time needs their contents and number, which an extern array
// would not give. Being inline, they are one object however many files include them. A change to a
// colour row therefore changes the movie maker's options as well, so its wording must hold for
// both programs, as where --palette-scale tells pictures from movies. Example of that row's
// formula: with log:15, count 3 lies at log2(4) / log2(16) = 0.5 of the gradient and count 15 at
// 1, the end of the first pass.
extern const OptionTable RenderOptionTable;

// The colour options' rows, which the movie maker's table holds too: one text for both.
inline constexpr OptionRow RenderColourRows[] = {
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
    {"--palette-scale", "S|log:S|auto",
     "counts one pass of the gradient spans; log:S: logarithmic, S the count ending the first pass;\n"
     "auto (default): fitted to the picture's own counts",
     "The counts one pass of the gradient spans;\n"
     ".BI log: S\n"
     "makes it logarithmic: the place in the gradient is log2(1 + count) / log2(1 + S).\n"
     ".B auto\n"
     "(the default in pictures) fits a logarithmic scale to the picture's own smooth counts:\n"
     "from its 2nd to its 98th percentile the gradient runs twice, the 2nd at its start unless\n"
     ".B \\-\\-palette\\-offset\n"
     "is given; the picture records the scale used (a movie fits it along its path). Where\n"
     "nothing escapes it is 15 for\n"
     ".BR program ,\n"
     "24 for the others.",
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
};
