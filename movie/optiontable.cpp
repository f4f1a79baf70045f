// kelp-orbit-movie's options: names, help, manual paragraph and completion of each.
#include "movie/optiontable.h"

#include "render/optiontable.h"

namespace {
// Each row holds the option's spelling, the name of its value (empty for a switch), a one-line
// help text, a roff paragraph and a completion hint: file: with endings, words: with the choices,
// dir, or nothing. The ranges and defaults are prose and enforce nothing here, so a changed limit
// must be edited in both texts as well as in the code that applies it. In the roff text a macro
// such as .B must start its own line, hence the \n around it, and \\- prints a plain hyphen. The
// 32765 of --size follows from the keyframe: 2 * 32765 + 4 = 65534 fits in 65535, while 32766
// would need 65536.
constexpr OptionRow FirstRows[] = {
    {"--from", "VIEW", "the first view: a view file, a PNG the renderer wrote, a .SET file or a view line",
     "The first view (default: the program's start-up view): a view file (TOML), a PNG picture\n"
     "the renderer wrote (it carries its view), a parameter file (.SET) or one line\n"
     ".RI centre= X , Y \" zoom=\" Z \" limit=\" N\n"
     "as\n"
     ".B \\-\\-plan\n"
     "prints it.",
     "file:toml,png,SET"},
    {"--to", "VIEW", "the last view", "The last view, of any kind that --from takes.", "file:toml,png,SET"},
    {"--via", "VIEW", "a view on the way; again for more, in order",
     "A view on the way; again for more, in order.", "file:toml,png,SET"},
    {"--seconds", "S", "the movie's length in seconds (default 10)",
     "The movie's length in seconds (default 10); its frames are S times F, rounded.", ""},
    {"--times", "T,T,...", "the second at which the movie is at each view, the first 0, rising (in place of --seconds)",
     "The second at which the movie is at each view, in order: 0 for the first, then rising;\n"
     "each leg between two views takes its own time, and the movie lasts until the last. In place\n"
     "of\n"
     ".BR \\-\\-seconds ;\n"
     "with\n"
     ".B \\-\\-ease off\n"
     "the movie is at each view at exactly its time.",
     ""},
    {"--fps", "F", "frames a second, 1 to 240 (default 30)", "Frames a second, 1 to 240 (default 30).", ""},
    {"--size", "WxH", "frame width and height in pixels (default 640x360; even for .mp4 and .webm)",
     "Frame width and height in pixels, 1 to 32765 each (default 640x360), 32767 with --exact (a\n"
     "keyframe, twice the frame and 4 pixels more, is at most 65535 a side); even for H.264 and VP9.",
     ""},
    {"--limit", "N", "every frame's iteration limit (default: each view's, growing with depth)",
     "Every frame's iteration limit, 1 to 100000000; without it each frame's limit goes from one\n"
     "view's to the next in proportion to the depth (the doublings of the zoom).",
     ""},
    {"--rotate", "DEGREES", "turn every view DEGREES counter-clockwise, as kelp-orbit-render --rotate does",
     "Turn every view counter-clockwise by\n"
     ".I DEGREES\n"
     "(a decimal from \\-360000 to 360000), as\n"
     ".B kelp-orbit-render \\-\\-rotate\n"
     "turns a picture. Without it the views keep their own turn, one for them all: a movie keeps one\n"
     "turn along its path.",
     ""},
    {"--stretch", "A,ANGLE", "stretch every view A times along the direction ANGLE, as kelp-orbit-render --stretch does",
     "Stretch every view\n"
     ".I A\n"
     "times (1/64 to 64) along the direction\n"
     ".I ANGLE\n"
     "degrees, as\n"
     ".B kelp-orbit-render \\-\\-stretch\n"
     "stretches a picture. Without it the views keep their own stretch, one for them all.",
     ""},
    {"--rotate-by", "DEGREES", "turn the picture DEGREES more counter-clockwise over the movie, eased as the zoom is",
     "Turn the picture counter-clockwise by\n"
     ".I DEGREES\n"
     "more over the movie (a decimal; with the views' own turn from \\-360000 to 360000 in all): the\n"
     "turn follows the path, eased as its zoom is, from the first view's turn at the first frame to\n"
     "that turn and\n"
     ".I DEGREES\n"
     "at the last. Keyframes are then squares twice the frame's diagonal, so that a frame turned any\n"
     "way lies inside them.",
     ""},
};
// The renderer's colour options, between the limit and the way frames are made.
constexpr OptionRow LastRows[] = {
    {"--ease", "on|off", "the speed rising from rest at the start and falling to rest at the end (default on)",
     "With\n"
     ".B on\n"
     "(the default) the movie's speed rises evenly from rest over its first tenth and falls evenly to\n"
     "rest over its last;\n"
     ".B off\n"
     "keeps one speed from the first frame to the last.",
     "words:on off"},
    {"--exact", "", "render every frame, not keyframes at each doubling of the zoom",
     "Render every frame, each the very picture\n"
     ".BR kelp-orbit-render (6)\n"
     "makes of its view (the first is START's, the last END's). Without it a keyframe is\n"
     "rendered at each doubling of the zoom where the zoom takes 5 or more frames a doubling (4\n"
     "under 960x540, 3 under 640x360: there they pay), twice the frame's size each way, and\n"
     "those frames resampled from the two nearest, about (frames a doubling) / 4 times cheaper;\n"
     "where the zoom is faster each frame is rendered, as with this option. The plan and the\n"
     "summary say which frames are which.",
     ""},
    {"--keyframes", "", "keyframes wherever they serve a zoom, even where it is too fast for them to pay",
     "Keyframes wherever they serve a zoom, even where it takes fewer frames a doubling than\n"
     "they pay at and rendering each frame would cost less (the frames are a little softer).",
     ""},
    {"--work", "DIR", "the folder of finished pieces (default: OUT.work, removed when the movie is made)",
     "The folder of finished pieces (keyframes or frames), each a PNG that carries its view, named\n"
     "only when complete: a run that is killed and started again makes only what is missing\n"
     "(default:\n"
     ".IB OUT .work\\fR,\n"
     "removed when the movie is made).",
     "dir"},
    {"--shard", "K/N", "make only the K-th of N shares of the pieces (K from 0) into --work, no movie",
     "Make only the\n"
     ".IR K -th\n"
     "of\n"
     ".I N\n"
     "shares of the pieces (K from 0: every N-th piece from the K-th) into\n"
     ".BR \\-\\-work ,\n"
     "and no movie; the shares can run on many machines that see the same folder.",
     ""},
    {"--plan", "", "print each frame's number and view, one line a frame; render nothing",
     "Print each frame's number and view, one line a frame; nothing is rendered.", ""},
    {"--encode", "DIR", "make the movie from a complete work folder (the missing pieces are named otherwise)",
     "Make the movie from a complete work folder; the pieces that are missing are named otherwise.", "dir"},
    {"-o,--output", "OUT", "the movie: .mp4 (H.264), .webm (VP9), .mkv (lossless FFV1 RGB) or a folder DIR/",
     "The movie:\n"
     ".B .mp4\n"
     "(H.264),\n"
     ".B .webm\n"
     "(VP9),\n"
     ".B .mkv\n"
     "(lossless FFV1 in RGB, for checking) or a folder (a name ending in\n"
     ".BR / )\n"
     "of numbered PNG frames, each carrying its view: a new or empty folder, or one that holds\n"
     "only a movie's frames, which the new ones replace (later ones of an older movie go). With\n"
     ".B \\-\\-depth 16\n"
     "the FFV1 and PNG frames are 16-bit RGB; H.264 and VP9 refuse it.",
     "file:mp4,webm,mkv"},
    {"--crf", "Q", "quality, 0 to 63, lower is better (H.264's default 18, VP9's 31)",
     "Quality, 0 to 63, lower is better (H.264's default 18, VP9's 31).", ""},
    {"--preset", "NAME", "the encoder's speed: ultrafast ... veryfast (default) ... veryslow",
     "The encoder's speed, ultrafast to veryslow (default veryfast); VP9 takes it as its cpu-used\n"
     "(8 for ultrafast down to 0 for veryslow).",
     "words:ultrafast superfast veryfast faster fast medium slow slower veryslow"},
    {"--threads", "N", "threads to compute on (default: every core)",
     "The threads to compute on (default: every core; under Slurm the script passes\n"
     ".BR SLURM_CPUS_PER_TASK ).",
     ""},
    {"-q,--quiet", "", "no progress bar and no summary", "No progress bar and no summary.", ""},
    {"-h,--help", "", "show this help and end", "Show the options and end.", ""},
    {"-V,--version", "", "show the version and end", "Show the version and end.", ""},
};
// The three groups are joined at compile time, in the order given, so the colour options come from
// the renderer's own rows instead of a second copy that could drift from them. Several texts in
// the last group restate figures kept in movie/path.cpp and must change with them: the tenth in
// --ease is EaseShare in eased(), and the 5, 4 and 3 frames a doubling in --exact are the base
// values of keyframesPayAt(), which --rotate-by can raise because its square keyframes hold more
// pixels. The saving quoted there comes from a keyframe having about four times a frame's pixels:
// at 20 frames a doubling, one keyframe costs about 4 frames and replaces 20, so about 5 times
// cheaper.
constexpr auto Rows = joinRows(FirstRows, RenderColourRows, LastRows);
}  // namespace

// Rows is private to this file, so other files reach the options through this object. A const at
// namespace scope is itself private to its file unless an earlier declaration makes it extern,
// which is why the include of the table's own header has to stay above it. Rows has static storage
// and lasts as long as the program, so the table may refer to it without outliving it. The name is
// the same text that main() passes to runTellingFailures(), and the two should be changed
// together.
const OptionTable MovieOptionTable{"kelp-orbit-movie", Rows};
