// Makes each program's manual page OPTIONS section and its bash completion from the option
// table its parser reads (cli/options.h), so the three always name the same options.
//   kelp-orbit-docs man PROGRAM IN.6.in OUT.6 VERSION
//   kelp-orbit-docs completion PROGRAM OUT
// In the manual page's source, @OPTIONS@ stands for the generated entries and
// @PROJECT_VERSION@ for the version.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "hosts/explore/optiontable.h"
#include "hosts/replay/optiontable.h"
#include "hosts/window/optiontable.h"
#include "movie/optiontable.h"
#include "render/optiontable.h"

namespace {

// The match is on the exact program name; an unknown one gives null, which sends main to its usage
// message.
const OptionTable* tableOf(std::string_view program) {
  for (const OptionTable* table :
       {&WindowOptionTable, &ReplayOptionTable, &RenderOptionTable, &MovieOptionTable, &ExploreOptionTable})
    if (program == table->program) return table;
  return nullptr;
}

// An option's name as roff prints it: every '-' a minus sign.
std::string roffName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // roff may print a bare '-' as a hyphen, so "--help" goes out as "\-\-help".
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// The .TP entries of the OPTIONS section, in the table's order.
std::string manualOptions(const OptionTable& table) {
  std::string out;
  for (const OptionRow& row : table.rows) {
    out += ".TP\n";
    const std::string value = row.value;
    if (isPositional(row)) {
      out += ".I " + value + "\n";
    } else if (!shortNameOf(row).empty()) {
      // .BR sets its arguments in bold and roman by turns, so the quoted comma between the names
      // is roman. The value falls on a roman turn as well and switches to italics itself with \fI.
      out += ".BR " + roffName(shortNameOf(row)) + " \", \" " + roffName(longNameOf(row));
      if (!value.empty()) out += " \" \\fI" + value + "\\fP\"";
      out += "\n";
    } else if (!value.empty()) {
      // The macro joins its arguments without a gap, so the space before the value has to be
      // inside the quotes.
      out += ".BI " + roffName(longNameOf(row)) + " \" " + value + "\"\n";
    } else {
      out += ".B " + roffName(longNameOf(row)) + "\n";
    }
    // A row with no manual text of its own falls back to its help text.
    std::string text = row.manual[0] != '\0' ? row.manual : row.help;
    out += text + "\n";
  }
  return out;
}

// The search resumes after the inserted text, so a replacement that contains the marker is not
// expanded again. The marker must not be empty, since an empty one is found at every position.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// _filedir's pattern for files of these endings, each as written, lower, upper and capitalised.
std::string endingsPattern(std::string_view endings) {
  std::vector<std::string> names;
  // Spellings often coincide, so each is kept once, in the order first met: "SET" gives SET, set
  // and Set.
  auto add = [&](std::string name) {
    for (const std::string& n : names)
      if (n == name) return;
    names.push_back(name);
  };
  while (!endings.empty()) {
    const size_t comma = endings.find(',');
    const std::string ending(endings.substr(0, comma));
    // Without a comma the whole rest was the last ending, and the emptied view ends the loop.
    endings = comma == std::string_view::npos ? std::string_view() : endings.substr(comma + 1);
    std::string lower = ending, upper = ending, capital;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    capital = lower;
    if (!capital.empty())
      capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    add(ending);
    add(lower);
    add(upper);
    add(capital);
  }
  // The single quotes keep the shell from expanding the pattern before _filedir gets it: "png"
  // becomes '@(png|PNG|Png)'.
  std::string pattern = "'@(";
  for (size_t i = 0; i < names.size(); ++i) pattern += (i ? "|" : "") + names[i];
  return pattern + ")'";
}

// The shell line that completes a value of this kind; "" for none.
std::string completionOf(std::string_view kind) {
  if (kind == "dir") return "_filedir -d";
  if (kind == "file") return "_filedir";
  // rfind from position 0 tests for the prefix alone; the five characters of "file:" are then cut
  // off.
  if (kind.rfind("file:", 0) == 0) return "_filedir " + endingsPattern(kind.substr(5));
  if (kind.rfind("words:", 0) == 0)
    return "COMPREPLY=($(compgen -W '" + std::string(kind.substr(6)) + "' -- \"$cur\"))";
  return "";
}

// One pass over the rows gathers the branches for options whose value can be completed, the names
// after which nothing is offered, the long names for a word starting with '-', and the completion
// of the positional argument. The script is then put together from these.
std::string completionScript(const OptionTable& table) {
  std::string function = "_";
  // For example, kelp-orbit-replay gives the function _kelp_orbit_replay.
  for (const char c : std::string_view(table.program)) function += c == '-' ? '_' : c;
  std::string cases, quiet, words, positional;
  for (const OptionRow& row : table.rows) {
    if (isPositional(row)) {
      // With several positional rows the last one decides, even if it completes nothing.
      positional = completionOf(row.completes);
      continue;
    }
    std::string names(longNameOf(row));
    if (!shortNameOf(row).empty()) names = std::string(shortNameOf(row)) + " | " + names;
    // Appended in two steps: GCC 12 takes a temporary string's sum for an overflowing copy.
    if (!words.empty()) words += ' ';
    words += longNameOf(row);
    const std::string complete = completionOf(row.completes);
    const bool takesValue = row.value[0] != '\0';
    const bool ends = longNameOf(row) == "--help" || longNameOf(row) == "--version";
    // An option that takes no value and does not end the command line gets no branch, so
    // completion after it goes on as usual.
    if (takesValue && !complete.empty()) {
      cases += "    " + names + ")\n      " + complete + "\n      return\n      ;;\n";
    } else if (takesValue || ends) {
      // These return with no suggestions, so that neither options nor files are offered where a
      // free value belongs.
      quiet += (quiet.empty() ? "" : " | ") + names;
    }
  }
  // A case branch needs a pattern, so none is written when no name was gathered.
  if (!quiet.empty()) cases += "    " + quiet + ")\n      return\n      ;;\n";
  std::string out = "# bash completion for " + std::string(table.program) +
                    ", made by the build from its option table   -*- shell-script -*-\n\n";
  out += function + "() {\n  local cur prev words cword\n  _init_completion -s || return\n\n";
  out += "  case $prev in\n" + cases + "  esac\n\n";
  // This comes after the case on $prev, so a word that is an option's value is handled there
  // first, even if it starts with '-'.
  out += "  if [[ $cur == -* ]]; then\n    COMPREPLY=($(compgen -W '" + words +
         "' -- \"$cur\"))\n    return\n  fi\n";
  if (!positional.empty()) out += "  " + positional + "\n";
  out += "} &&\n  complete -F " + function + " " + table.program + "\n\n# ex: filetype=sh\n";
  return out;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so the test below also sees a write that fails only then.
  out.close();
  if (!out) std::fprintf(stderr, "kelp-orbit-docs: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A table is found only with two arguments or more, so the tests below may read args[0] once it
  // is not null.
  const OptionTable* table = args.size() >= 2 ? tableOf(args[1]) : nullptr;
  if (table != nullptr && args[0] == "man" && args.size() == 5) {
    std::ifstream in(args[2], std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    // A file that did not open leaves its failure in the input stream; an empty one marks only the
    // string stream and gives an empty page.
    if (!in) {
      std::fprintf(stderr, "kelp-orbit-docs: cannot read %s\n", args[2].c_str());
      return 1;
    }
    std::string page = source.str();
    // The version goes in before the options, so a version marker within the generated entries
    // would stay as written.
    replaceAll(page, "@PROJECT_VERSION@", args[4]);
    // The marker takes its line end with it, because the last entry already brings its own.
    replaceAll(page, "@OPTIONS@\n", manualOptions(*table));
    return writeFile(args[3], page) ? 0 : 1;
  }
  if (table != nullptr && args[0] == "completion" && args.size() == 3)
    return writeFile(args[2], completionScript(*table)) ? 0 : 1;
  std::fprintf(stderr,
               "usage: kelp-orbit-docs man PROGRAM IN OUT VERSION | completion PROGRAM OUT\n"
               "       (PROGRAM kelp-orbit, kelp-orbit-replay or kelp-orbit-render)\n");
  // Wrong arguments and unknown programs exit with 2, files that cannot be read or written with 1.
  return 2;
}
