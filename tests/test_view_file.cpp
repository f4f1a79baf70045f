// Views as decimals and view files: the digits survive every trip (text, PNG, command
// line), and every malformed file is refused with a reason and changes nothing.
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <string>
#include <vector>

#include "render/command.h"
#include "render/decimal.h"
#include "render/reference.h"
#include "render/viewfile.h"
#include "tests/support/run.h"
#include "tests/support/scratch.h"

namespace {

// Thirty-three decimals, about twice what a double can hold, so a step that passed the centre
// through a double would lose digits and fail the comparisons below.
constexpr char DeepX[] = "-0.743643887037158704752191506114774";
constexpr char DeepY[] = "0.131825904205311970493132056385139";

// Serves as starting state and as yardstick. Each call builds the view afresh, so comparing with
// deepView() after a refused read shows whether the read changed anything. Its zoom of 1e1000 is
// beyond any double, and its limit is the largest a view file may give.
RenderView deepView() {
  RenderView v;
  setViewValue(v, ViewValue::CentreX, DeepX);
  setViewValue(v, ViewValue::CentreY, DeepY);
  setViewValue(v, ViewValue::Zoom, "1e1000");
  v.limit = 100000000, v.width = 7680, v.height = 4320;
  return v;
}

// The single quotes keep the program's path one word for the shell. The arguments stay unquoted so
// that the shell splits them, which means that no file name in args may hold a space.
std::string renderLine(const std::string& args) { return std::string("'") + KELP_RENDER_EXE + "' " + args; }

}  // namespace

// The syntax check comes first, then the conversions that rest on it: the nearest double, the
// shortest decimal back, the power of ten and the count of digits.
TEST(Decimal, SyntaxAndNearestDouble) {
  // A point needs a digit on one side only, and a leading plus is allowed.
  for (const char* good : {"0", "-0.5", "+2", ".5", "5.", "1e1000", "2.5E-3", "1e+7", DeepX})
    EXPECT_TRUE(isDecimal(good)) << good;
  // An exponent needs digits before it and whole digits after it. Spaces, hexadecimal and the
  // words inf and nan, which strtod would accept, are refused.
  for (const char* bad : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "0x10", "1,5", " 1", "1 ", "inf", "nan",
                          "--1", "1e5.5"})
    EXPECT_FALSE(isDecimal(bad)) << bad;
  // Correctly rounded however long: the 17th digit onwards decides.
  EXPECT_EQ(*nearestDouble("0.1000000000000000055511151231257827"), 0.1);
  EXPECT_EQ(*nearestDouble("+0.25"), 0.25);
  // Beyond the range of a double the answer is the largest finite one, not infinity. Too small a
  // value becomes 0. Only text that is no decimal gives an empty optional, as for 1e below.
  EXPECT_EQ(*nearestDouble("1e1000"), DBL_MAX);
  EXPECT_EQ(*nearestDouble("-1e1000"), -DBL_MAX);
  EXPECT_EQ(*nearestDouble("1e-1000"), 0.0);
  EXPECT_FALSE(nearestDouble("1e").has_value());
  // The list holds both ends of the range, the smallest subnormal 5e-324 and DBL_MAX, where a
  // conversion with too few digits or an early overflow would show.
  for (const double d : {0.1, -0.75, 1e20, 5e-324, DBL_MAX, -0.7436438870371587})
    EXPECT_EQ(*nearestDouble(shortestDecimal(d)), d) << d;
  // Magnitudes by the digits alone, past any double.
  for (const auto& [text, power] : {std::pair{"1e300000", 300000.0}, std::pair{"-0.00123e-5", -8.0},
                                    std::pair{"123.4", 2.0}, std::pair{"0.5", -1.0}, std::pair{"9e-1000000", -1e6}})
    EXPECT_EQ(decimalMagnitude(text), power) << text;
  // Zero has no leading digit to take a power from, so it must rank below the magnitude of real
  // values. For comparison, -0.00123e-5 is 1.23 times 10 to the -8 and gives -8.
  EXPECT_LT(decimalMagnitude("0.000"), -1e200);
  // Significant digits: from the first digit but 0 to the last, the point and exponent aside.
  for (const auto& [text, digits] :
       {std::pair{"0.00120", int64_t{2}}, std::pair{"-123.450e-7", int64_t{5}}, std::pair{"1e1000", int64_t{1}},
        std::pair{"0.000", int64_t{0}}, std::pair{"100.001", int64_t{6}}, std::pair{".5", int64_t{1}},
        std::pair{"not", int64_t{0}}})
    EXPECT_EQ(significantDigits(text), digits) << text;
}

// Each view is written as text and read into a new one, then compared through decimalOf as well as
// by its fields, because the plain view was given doubles and no decimal texts.
TEST(ViewFile, EveryDigitSurvivesTheFileAndThePng) {
  RenderView julia = deepView();
  setViewValue(julia, ViewValue::JuliaX, "-0.80000000000000000000000000000000000001");
  setViewValue(julia, ViewValue::JuliaY, "0.156");
  julia.julia = true;
  RenderView plain;  // doubles only, as the plot gives them
  // With no decimal set, the digits written to the file have to come from the double itself.
  plain.centreX = -0.7436438870371587, plain.zoom = 32767, plain.limit = 255;
  RenderView framed = deepView();  // a movie's frame, drawn from the reference it shares
  // The point equals the centre up to its 33rd decimal and differs by a single 1 in the 41st, so a
  // reader that shortened it or put the centre in its place would be noticed.
  framed.referenceXDecimal = "-0.74364388703715870475219150611477400000001", framed.referenceYDecimal = DeepY;
  // The precision must not exceed mostReferenceBits for this view, or the read is refused. A zoom
  // of 1e1000 alone spans about 3322 bits (1000 times 3.3219), so 3400 lies well below twice that.
  framed.referencePrecision = 3400;
  RenderView turned = deepView();
  turned.rotationDecimal = "-33.3333333333333333333333333333333333333";
  turned.formula = *formulaOf("multibrot:7");
  turned.stretchDecimal = "1.5", turned.stretchAngleDecimal = "-20";
  for (const RenderView& view : {deepView(), julia, plain, framed, turned}) {
    // The target starts from defaults, not from a copy of the view: keys left out of a file keep
    // the old value, so a copy would hide a key that was never written.
    RenderView read;
    std::string reason;
    ASSERT_TRUE(readViewFileText(viewFileText(view), read, reason)) << reason;
    for (ViewValue v : {ViewValue::CentreX, ViewValue::CentreY, ViewValue::Zoom}) {
      EXPECT_EQ(decimalOf(read, v), decimalOf(view, v));
    }
    // Doubles are compared without a tolerance, since the digits in the file must round back to
    // exactly the same value.
    EXPECT_EQ(read.centreX, view.centreX);
    EXPECT_EQ(read.centreY, view.centreY);
    EXPECT_EQ(read.zoom, view.zoom);
    EXPECT_EQ(read.julia, view.julia);
    // The Julia point has to survive only where the view is a Julia set. For the others the test
    // asks nothing of it.
    if (view.julia) {
      EXPECT_EQ(decimalOf(read, ViewValue::JuliaX), decimalOf(view, ViewValue::JuliaX));
    }
    EXPECT_EQ(read.limit, view.limit);
    EXPECT_EQ(read.width, view.width);
    EXPECT_EQ(read.height, view.height);
    EXPECT_EQ(read.referenceXDecimal, view.referenceXDecimal);
    EXPECT_EQ(read.referenceYDecimal, view.referenceYDecimal);
    EXPECT_EQ(read.referencePrecision, view.referencePrecision);
    EXPECT_EQ(read.rotationDecimal, view.rotationDecimal);
    EXPECT_EQ(read.formula, view.formula);
    EXPECT_EQ(read.stretchDecimal, view.stretchDecimal);
    EXPECT_EQ(read.stretchAngleDecimal, view.stretchAngleDecimal);
    // Read again from its own text: the same record to the last field.
    RenderView again;
    // The first read has filled in the decimals, so from here whole records can be compared. That
    // also covers fields which the list above does not name.
    ASSERT_TRUE(readViewFileText(viewFileText(read), again, reason));
    EXPECT_EQ(again, read);
  }
  // Keys left out keep what the view had; integers are taken for limit and size.
  RenderView partial = deepView();
  std::string reason;
  // The text names neither centre nor zoom, and the view passed in is updated in place, so the
  // centre checked below is still the one from deepView.
  ASSERT_TRUE(readViewFileText("limit = 500\nsize = [3, 4]\n", partial, reason)) << reason;
  EXPECT_EQ(partial.limit, 500);
  EXPECT_EQ(partial.width, 3);
  EXPECT_EQ(partial.centreXDecimal, DeepX);
  // Numbers for the centre and zoom where each double is exactly the decimal written.
  RenderView numbers;
  // All of these are exact in binary: 0.75 and 0.125 are sums of powers of two, and 1e20 is 2^20
  // times 5^20, whose odd factor fits in 53 bits. The integers 0 and 1 are taken as well.
  ASSERT_TRUE(readViewFileText("centre = [-0.75, 0.125]\nzoom = 1e20\njulia = [0, 1]\n", numbers, reason)) << reason;
  EXPECT_EQ(numbers.centreXDecimal, "-0.75");
  EXPECT_EQ(numbers.centreYDecimal, "0.125");
  // An unquoted number reaches the reader as a double, so its text is made anew from the value and
  // the spelling changes from 1e20 to 1e+20.
  EXPECT_EQ(numbers.zoomDecimal, "1e+20");
  EXPECT_EQ(numbers.zoom, 1e20);
  EXPECT_EQ(numbers.juliaYDecimal, "1");
}

TEST(ViewFile, BadFilesAreRefusedWithAReasonAndChangeNothing) {
  // The field says holds a fragment that the reason must contain, not the whole message, so
  // several cases for one key check only the start of its wording.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"centre = [\"1\", \"2\"", "line 1"},
      {"zoom = -5", "zoom is not a decimal"},
      // A number whose double is not the decimal written would lose its digits.
      {"zoom = 0.1", "zoom: the number 0.1 is no double exactly, so its digits would be lost: quote it (\"0.1\")"},
      {"centre = [-0.7453, 0.5]", "centre: the number -0.7453 is no double exactly"},
      {"centre = [0.5, 1e400]", "line 1"},
      {"centre = [0.5, inf]", "centre is not a pair of decimals"},
      {"centre = [0.5, true]", "centre is not a pair of decimals"},
      {"zoom = \"-1\"", "zoom is not a decimal"},
      {"zoom = \"0\"", "zoom is not a decimal"},
      {"zoom = \"1e-400\"", "zoom is not a decimal"},
      {"zoom = \"1e300001\"", "zoom is not a decimal from 1e-300 to 1e300000"},
      {"centre = [\"1\"]", "centre is not a pair"},
      {"centre = [\"1\", \"x\"]", "centre is not a pair of decimals"},
      {"centre = [\"1e400\", \"0\"]", "centre is not a pair of decimals"},
      {"julia = \"0.3\"", "julia is not a pair"},
      {"limit = 0", "limit is not a whole number 1 to 100000000"},
      {"limit = \"100000001\"", "limit is not a whole number"},
      {"limit = \"12a\"", "limit is not a whole number"},
      {"size = [\"0\", \"5\"]", "size is not a whole number 1 to 65535"},
      {"size = [5, 65536]", "size is not a whole number"},
      {"size = 5", "size is not a pair"},
      {"reference = [\"0\", \"1\"]", "reference is not { point"},
      {"reference = { point = [\"0\", \"1\"] }", "reference is not { point"},
      {"reference = { point = [\"0\", \"1\"], bits = 100, colour = 1 }", "reference is not { point"},
      {"reference = { point = [\"0\"], bits = 100 }", "reference point is not a pair"},
      {"reference = { point = [\"0\", \"i\"], bits = 100 }", "reference point is not a pair of decimals"},
      {"reference = { point = [\"0\", \"1\"], bits = 63 }",
       "reference bits is not a whole number 64 to 2097152"},
      {"reference = { point = [\"0\", \"1\"], bits = \"2097153\" }", "reference bits is not a whole number"},
      // A reference's bits are paid at every step of its orbit: at most twice the view's own.
      {"zoom = \"1e300\"\nreference = { point = [\"0\", \"1\"], bits = \"2097152\" }",
       "reference bits 2097152 are more than twice the"},
      {"formula = \"multibrot:2\"", "formula is not one of mandelbrot, multibrot:D"},
      {"formula = 3", "formula is not one of"},
      {"stretch = \"2\"", "stretch is not a pair"},
      {"stretch = [\"100\", \"0\"]", "stretch is not a pair [\"A\", \"ANGLE\"], A from 1/64 to 64"},
      {"rotate = 90", "rotate is not a decimal of degrees"},
      {"rotate = \"-360000.5\"", "rotate is not a decimal of degrees from -360000 to 360000"},
      {"rotate = \"1e400\"", "rotate is not a decimal of degrees"},
      {"colour = \"red\"", "no key 'colour'"},
      {"limit = 50\nlimit = 60", "line 2"},
      {"zoom = \"9.99e300000\"", "zoom is not a decimal from 1e-300 to 1e300000"},
      // What a reason quotes of the file has its control characters escaped: one line.
      {"limit = t\n", "saw 't\\x0a'"},
      {"\"a\\nb\\u001b]0;X\\u0007\" = 1", "no key 'a\\x0ab\\x1b]0;X\\x07'"},
      // Beyond ASCII only in comments: toml++ 3.3 meets undefined behaviour on some such
      // characters (after a line-ending backslash, or where a key may start).
      {"s = \"\"\"\\\n\xc2\xa7\"\"\"", "line 2: a character beyond ASCII outside a comment"},
      {"\xcc\xaa", "line 1: a character beyond ASCII outside a comment"},
      {"zoom = \"1e5 # \xc3\xa4\"", "line 1: a character beyond ASCII"},
      {"limit = \"50\" # \xc3\xa4\nzoom = '\xc3\xa4'", "line 2: a character beyond ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RenderView view = deepView();
    std::string reason;
    EXPECT_FALSE(readViewFileText(c.text, view, reason));
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    // A reason is meant to be shown as one line, so a line feed, escape or bell quoted from the
    // file must appear in its \x form instead of reaching the terminal.
    EXPECT_EQ(reason.find_first_of("\n\x1b\x07"), std::string::npos) << reason;
    // A refusal must undo good keys too. In the case with zoom 1e300 and a reference of 2097152
    // bits the zoom is valid by itself, yet the view must still have 1e1000 afterwards.
    EXPECT_EQ(view, deepView());
  }
  // Twice the view's own bits is the most, wherever in the file the keys that decide them are.
  RenderView view = deepView();
  // Taken before any read, because the accepted file below changes the view. Half of it is the
  // view's own need, which the refusal quotes: if most were 7000, the reason would set 7001
  // against 3500.
  const long most = mostReferenceBits(view);
  std::string reason;
  // The reference comes first and another key follows it, so the bound cannot depend on the
  // reference being the last key read.
  const auto with = [](long bits) {
    return "reference = { point = [\"0\", \"1\"], bits = \"" + std::to_string(bits) + "\" }\nlimit = 5\n";
  };
  EXPECT_TRUE(readViewFileText(with(most), view, reason)) << reason;
  EXPECT_EQ(view.referencePrecision, most);
  // The successful read has left its reference and a limit of 5 in the view, so the refusal starts
  // from a new one.
  view = deepView();
  EXPECT_FALSE(readViewFileText(with(most + 1), view, reason));
  EXPECT_EQ(reason, "reference bits " + std::to_string(most + 1) + " are more than twice the " +
                        std::to_string(most / 2) + " this view needs");
}

TEST(ViewFile, CommentsHoldAnyCharacter) {
  RenderView view = deepView();
  std::string reason;
  // The literal is split after \x9f because a hexadecimal escape takes every hex digit that
  // follows, and the e would become part of it. The comments also hold a Unicode line separator,
  // which must not end them, and quote marks, which must not open a string. The limit on the last
  // line proves that reading went on correctly.
  ASSERT_TRUE(readViewFileText("# Gr\xc3\xb6\xc3\x9f" "e \xe2\x80\xa8 \xcc\xaa\nzoom = \"2\" # \xc2\xa7 '\"\nlimit = \"77\"\n",
                               view, reason))
      << reason;
  EXPECT_EQ(view.limit, 77);
}

// The view goes from options to v.toml, from there into a.png, and from the picture to w.toml.
// Each command reads what the one before it wrote, so their order matters.
TEST(ViewFile, TheCommandSavesReadsAndEmbedsTheView) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string centre = std::string("--centre ") + DeepX + "," + DeepY;
  // --save-view alone draws nothing.
  RunResult r = runCommand(renderLine(centre + " --zoom 1e40 --limit 3000 --size 40x30 --save-view v.toml"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"v.toml"});
  const std::string saved = readText(dir + "/v.toml");
  // The centre must stand in the file with the digits as typed.
  EXPECT_NE(saved.find(DeepX), std::string::npos) << saved;
  // The picture carries the view; a view read from the picture is the same text, and an
  // option overrides what the picture says.
  r = runCommand(renderLine("v.toml --zoom 1000 -o a.png"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The picture is the input here, in the place where a view file would stand.
  r = runCommand(renderLine("a.png --limit 77 --save-view w.toml"), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  RenderView fromFile, fromPicture;
  std::string reason;
  ASSERT_TRUE(readViewFileText(saved, fromFile, reason));
  ASSERT_TRUE(readViewFileText(readText(dir + "/w.toml"), fromPicture, reason)) << reason;
  // The expected view is the first file with both later overrides applied: zoom 1000, which had to
  // travel inside a.png, and limit 77 from the last command. The zoom goes through setViewValue
  // because it has a decimal text beside its double.
  setViewValue(fromFile, ViewValue::Zoom, "1000");
  fromFile.limit = 77;
  EXPECT_EQ(fromPicture, fromFile);
  // A PNG that carries no view, and a view file that is not one.
  writeBytes(dir + "/other.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 'I', 'E', 'N', 'D'});
  writeBytes(dir + "/bad.toml", {'z', 'o', 'o', 'm', '=', '0', '.', '1'});
  for (const auto& [args, says] : {std::pair{"other.png -o b.png", "cannot read other.png: a PNG that carries no view"},
                                  std::pair{"bad.toml -o b.png", "cannot read bad.toml: zoom: the number 0.1 is no double exactly"},
                                  std::pair{"--size 4", "--output is required"}}) {
    r = runCommand(renderLine(args), dir);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_FALSE(exists(dir + "/b.png"));
  }
}

namespace {

// The colour options a command line makes, in this process (the view, size and output aside).
ColourOptions coloursOfCommand(const std::vector<std::string>& words) {
  std::vector<std::string> args = {"kelp-orbit-render"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // The pointers are taken only once args is complete. A later insertion could move the strings
  // and leave argv dangling.
  for (std::string& a : args) argv.push_back(a.data());
  RenderRequest request;
  std::string message;
  // An accepted command answers -1. The check is an EXPECT because gtest's ASSERT macros return
  // without a value and cannot stand in a function that returns one.
  EXPECT_EQ(parseRenderCommand(static_cast<int>(argv.size()), argv.data(), request, message), -1) << message;
  return request.colours;
}

void expectSameColours(const ColourOptions& a, const ColourOptions& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.gradient, b.gradient);
  EXPECT_EQ(a.paletteName, b.paletteName);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.logarithmic, b.logarithmic);
  EXPECT_EQ(a.interior, b.interior);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.depth, b.depth);
  EXPECT_EQ(a.autoScale, b.autoScale);
  // With a fixed scale the flag may differ between two sets of options that count as the same
  // here, so it is compared only for a fitted scale.
  if (a.autoScale) {
    EXPECT_EQ(a.offsetGiven, b.offsetGiven);  // what a fitted scale does with the offset
  }
}

// Splits at spaces only and knows no quoting, so a word that holds a space must be added by the
// caller.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    // After the last word find gives npos, which min turns into the text's length. For "a  b" the
    // words end at 1, 2 and 4; the second is empty, as end equals at, and is skipped.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

TEST(ViewFileColours, EveryColourOptionSurvivesTheFile) {
  const ScratchDir scratch;
  // The space and the quote marks in the name are deliberate: the name must be escaped when it is
  // written into a TOML string and come back unchanged.
  const std::string gradientFile = scratch / "sea \"one\".gradient";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything reads it.
  std::ofstream(gradientFile) << "# a test's own\n0 #001020\n0.3 #80FF00\n0.71 #FFFFFF\n";
  const std::string cases[] = {
      "",
      "--samples 2",
      "--colouring smooth --palette ember",
      "--colouring smooth --palette-scale auto --palette-offset 0.5",
      "--colouring distance --palette ocean --palette-offset 0.1 --palette-scale log:40 --interior #102030 "
      "--samples 3 --depth 16",
      "--colouring smooth --palette-scale 7.25 --palette",  // the file's name follows
  };
  for (const std::string& options : cases) {
    SCOPED_TRACE(options);
    std::vector<std::string> words = wordsOf(options);
    // The path holds spaces, so it is added as one word after the splitting.
    if (!words.empty() && words.back() == "--palette") words.push_back(gradientFile);
    std::vector<std::string> command = words;
    command.insert(command.end(), {"-o", "x.png"});
    const ColourOptions given = coloursOfCommand(command);
    const ViewColours table = viewColoursOf(given);
    // Only the case without options may give an empty table; a single option such as --samples 2
    // must already fill it.
    EXPECT_EQ(table.empty(), options.empty());
    const std::string text = viewFileText(deepView(), table);
    EXPECT_EQ(text.find_first_of("\x80\x1b"), std::string::npos) << text;
    // Read back as a table, and as a view the command line draws: the same options, the
    // gradient from the file's stops even once the palette file is gone.
    RenderView view;
    ViewColours read;
    std::string reason;
    ASSERT_TRUE(readViewFileText(text, view, read, reason)) << reason << "\n" << text;
    EXPECT_EQ(read, table) << text;
    EXPECT_EQ(view, deepView());
    const std::string file = scratch / "v.toml";
    std::ofstream(file) << text;
    // The palette file is copied aside and removed, so the command below can get the gradient only
    // from the stops in v.toml. The rename afterwards puts it back, since the next round reads it
    // again.
    std::ofstream(gradientFile + ".moved") << readText(gradientFile);
    std::remove(gradientFile.c_str());
    expectSameColours(coloursOfCommand({file, "-o", "x.png"}), given);
    std::rename((gradientFile + ".moved").c_str(), gradientFile.c_str());
  }
  // The command line overrides the file's colours one option at a time.
  const std::string file = scratch / "v.toml";
  std::ofstream(file) << viewFileText(deepView(), viewColoursOf(coloursOfCommand(wordsOf(
                             "--colouring distance --palette kelp --palette-scale 30 --samples 2 -o x.png"))));
  // The file's colouring and scale of 30 stay, while palette and samples come from the command
  // line. The expected command leaves out --samples, so an explicit 1 must equal the default.
  expectSameColours(coloursOfCommand({file, "--palette", "ember", "--samples", "1", "-o", "x.png"}),
                    coloursOfCommand(wordsOf("--colouring distance --palette ember --palette-scale 30 -o x.png")));
  // --colouring bands takes none of the file's palette values; counts take no colours.
  expectSameColours(coloursOfCommand({file, "--colouring", "bands", "-o", "x.png"}),
                    coloursOfCommand(wordsOf("--samples 2 -o x.png")));
  // For an .npy output even the file's samples are dropped, unlike with bands above, where the 2
  // is kept.
  expectSameColours(coloursOfCommand({file, "-o", "x.npy"}), coloursOfCommand(wordsOf("-o x.npy")));
}

TEST(ViewFileColours, BadTablesAreRefusedWithOneLineAndChangeNothing) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"colours = 5", "colours is not a table [colours]"},
      {"[colours]\ncolouring = \"plaid\"", "colours colouring is not one of bands, smooth and distance"},
      {"[colours]\ncolouring = 3", "colours colouring is not one of"},
      {"[colours]\npalette = \"\"", "colours palette is not a palette's name"},
      {"[colours]\npalette = \"a\\u0007b\"", "colours palette is not a palette's name"},
      {"[colours]\npalette-offset = \"inf\"", "colours palette-offset is not a real number"},
      {"[colours]\npalette-offset = 0.5", "colours palette-offset is not a real number"},
      {"[colours]\npalette-scale = \"log:-1\"", "colours palette-scale is not a number above 0"},
      {"[colours]\npalette-scale = \"0\"", "colours palette-scale is not a number above 0"},
      {"[colours]\ninterior = \"#12345\"", "colours interior is not #RRGGBB, black or white"},
      {"[colours]\nsamples = 0", "colours samples is not a whole number 1 to 16"},
      {"[colours]\nsamples = \"17\"", "colours samples is not a whole number 1 to 16"},
      {"[colours]\ndepth = 12", "colours depth is not 8 or 16"},
      {"[colours]\ndepth = \"x\"", "colours depth is not 8 or 16"},
      {"[colours]\nstops = []", "colours stops is not a list of"},
      {"[colours]\nstops = \"0 #FFFFFF\"", "colours stops is not a list of"},
      {"[colours]\nstops = [\"0 #FFFFFF\\n0.5 #000000\"]", "colours stops is not a list of"},
      {"[colours]\nstops = [\"0.5 #FFFFFF\", \"0.2 #000000\"]", "colours stops: line 2"},
      {"[colours]\nstops = [\"0 #zz\\u001b]0;X\\u0007\"]", "colours stops: line 1: the colour '#zz\\x1b]0;X\\x07'"},
      {"[colours]\ncolouring = \"bands\"\npalette = \"ember\"", "colours: the bands take no palette"},
      {"[colours]\nsize = 3", "no key 'size' in a view file's colours"},
      {"[colours]\n\"a\\u001bb\" = 1", "no key 'a\\x1bb' in a view file's colours"},
      {"[colours]\ncolouring = \"smooth\"\n[colours]\nsamples = 2", "line 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RenderView view = deepView();
    ViewColours colours;
    // The table starts with values of its own, so that a refused read which cleared or partly
    // filled it would be seen.
    colours.colouring = "distance", colours.samples = "4";
    const ViewColours before = colours;
    std::string reason;
    EXPECT_FALSE(readViewFileText(std::string("zoom = \"7\"\n") + c.text, view, colours, reason));
    EXPECT_NE(reason.find(c.says), std::string::npos) << reason;
    EXPECT_EQ(reason.find_first_of("\n\x1b\x07"), std::string::npos) << reason;
    EXPECT_EQ(view, deepView());
    EXPECT_EQ(colours, before);
  }
  // The command line says the same in one line, and draws nothing.
  const ScratchDir scratch;
  std::ofstream(scratch / "bad.toml") << "[colours]\ndepth = 12\n";
  const RunResult r = runCommand(renderLine("bad.toml -o b.png"), scratch.path());
  EXPECT_EQ(r.exitCode, 1);
  // Compared whole, with the program's name and the final line feed, so extra output would fail as
  // well.
  EXPECT_EQ(r.err, "kelp-orbit-render: cannot read bad.toml: colours depth is not 8 or 16\n");
  EXPECT_FALSE(exists(scratch / "b.png"));
}

TEST(ViewFileColours, TheFilesPictureIsTheOptionsPicture) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  const std::string view = "--centre -0.7453,0.1127 --zoom 400 --limit 600 --size 48x32 -q ";
  for (const std::string colours : {"--colouring smooth --palette ember --samples 2",
                                     "--colouring distance --palette kelp --palette-scale log:30 --palette-offset 0.3",
                                     "--colouring smooth --palette-scale 12"}) {
    SCOPED_TRACE(colours);
    RunResult r = runCommand(renderLine(view + colours + " --save-view v.toml -o a.png"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readText(dir + "/v.toml").find("[colours]"), std::string::npos);
    r = runCommand(renderLine("v.toml -q -o b.png"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Whole files are compared, so besides the pixels the view carried inside the picture must be
    // the same by either way.
    EXPECT_EQ(readBytes(dir + "/a.png"), readBytes(dir + "/b.png"));
    // An option given beside the file: the picture of the options with that one changed.
    r = runCommand(renderLine("v.toml -q --interior white -o c.png"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runCommand(renderLine(view + colours + " --interior white -o d.png"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(dir + "/c.png"), readBytes(dir + "/d.png"));
    // Shows that --interior had an effect. Without this, c and d could be equal merely because
    // both runs ignored it.
    EXPECT_NE(readBytes(dir + "/c.png"), readBytes(dir + "/a.png"));
  }
}

TEST(ViewFileColours, NumberedFilesTakeTheNextFreeName) {
  const ScratchDir scratch;
  const std::string dir = scratch.path();
  ColourOptions colours = coloursOfCommand(wordsOf("--colouring smooth --palette ocean -o x.png"));
  std::string name;
  // The last argument has two uses: after success it holds the path written, after a failure the
  // reason, which is why it is printed when the assertion fails.
  ASSERT_TRUE(writeNumberedViewFile(dir, deepView(), colours, name)) << name;
  EXPECT_EQ(name, dir + "/VIEW0001.toml");
  std::ofstream(dir + "/VIEW0002.toml") << "kept";
  // The folder now ends in a slash, which must not be doubled in the name. VIEW0002 is taken by a
  // file that was not written here, so the next name is VIEW0003 and the contents of the other
  // stay.
  ASSERT_TRUE(writeNumberedViewFile(dir + "/", deepView(), colours, name)) << name;
  EXPECT_EQ(name, dir + "/VIEW0003.toml");
  EXPECT_EQ(readText(dir + "/VIEW0002.toml"), "kept");
  // The full listing also shows that no temporary file was left beside the numbered ones.
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"VIEW0001.toml", "VIEW0002.toml", "VIEW0003.toml"}));
  RenderView view;
  ViewColours read;
  std::string reason;
  ASSERT_TRUE(readViewFileText(readText(dir + "/VIEW0003.toml"), view, read, reason)) << reason;
  EXPECT_EQ(view, deepView());
  EXPECT_EQ(read, viewColoursOf(colours));
  // A folder that is not there: the reason, and nothing made.
  EXPECT_FALSE(writeNumberedViewFile(dir + "/none", deepView(), colours, name));
  // This is the system's own text for ENOENT, passed on without an addition.
  EXPECT_EQ(name, "No such file or directory");
}
