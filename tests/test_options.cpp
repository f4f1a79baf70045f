// Each program's options as its parser, manual page, bash completion and README give them:
// the parser reads the option table, the build makes the manual's OPTIONS section and the
// completion from it, and these cases check that all of them name the same options.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "hosts/explore/optiontable.h"
#include "hosts/replay/optiontable.h"
#include "hosts/window/optiontable.h"
#include "movie/optiontable.h"
#include "render/optiontable.h"
#include "tests/support/run.h"

namespace {

struct Program {
  const OptionTable* table;
  const char* exe;
  const char* readmeSection;  // the README heading whose first option table is the program's
};

const Program Programs[] = {
    {&WindowOptionTable, KELP_WINDOW_EXE, "## The window"},
    {&RenderOptionTable, KELP_RENDER_EXE, "## Posters"},
    {&ReplayOptionTable, KELP_REPLAY_EXE, "## Replaying a session"},
    {&MovieOptionTable, KELP_MOVIE_EXE, "## Movies"},
    {&ExploreOptionTable, KELP_EXPLORE_EXE, "## The explorer"},
};

std::set<std::string> namesOf(const OptionTable& table) {
  std::set<std::string> names;
  for (const OptionRow& row : table.rows) {
    if (isPositional(row)) continue;
    names.emplace(longNameOf(row));
    if (!shortNameOf(row).empty()) names.emplace(shortNameOf(row));
  }
  return names;
}

// The text of a section of a manual page's source, from ".SH NAME" to the next ".SH".
std::string manualSection(const std::string& page, const std::string& name) {
  const size_t start = page.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  const size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string roff(std::string_view name) {
  std::string out;
  for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// Every dash-started name in backticks on the rows of the first "| option" table after the
// heading: `--scale N` gives --scale, `-h`, `--help` both.
std::set<std::string> readmeNames(const std::string& readme, const std::string& heading) {
  std::set<std::string> names;
  const size_t section = readme.find("\n" + heading);
  if (section == std::string::npos) return names;
  const size_t table = readme.find("\n| option", section);
  if (table == std::string::npos) return names;
  size_t line = readme.find('\n', table + 1) + 1;
  while (line < readme.size() && readme[line] == '|') {
    const size_t end = readme.find('\n', line);
    const std::string row = readme.substr(line, end - line);
    const size_t cell = row.find('|', 1);  // the option cell only
    for (size_t at = row.find('`'); at != std::string::npos && at < cell; at = row.find('`', at + 1)) {
      const size_t close = row.find('`', at + 1);
      const std::string code = row.substr(at + 1, close - at - 1);
      if (!code.empty() && code[0] == '-') names.insert(code.substr(0, code.find(' ')));
      at = close;
    }
    line = end + 1;
  }
  return names;
}

TEST(Options, EveryRowIsAnOptionItsParserKnows) {
  for (const Program& p : Programs) {
    for (const OptionRow& row : p.table->rows) {
      // A value of "1" for whatever takes one: no display, no picture name ending in .png and
      // no script by that name, so every run ends at once, after its command line was read.
      std::string args = isPositional(row) ? "1" : std::string(longNameOf(row));
      if (!isPositional(row) && row.value[0] != '\0') args += " 1";
      const RunResult r = runCommandInScratch("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                              std::string(p.exe) + "' " + args + " </dev/null");
      EXPECT_EQ(r.err.find("unknown option"), std::string::npos)
          << p.table->program << " " << args << ": " << r.err;
      EXPECT_EQ(r.err.find("unexpected argument"), std::string::npos) << p.table->program << " " << args;
      if (!shortNameOf(row).empty() && row.value[0] == '\0') {
        const RunResult s =
            runCommandInScratch("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                std::string(p.exe) + "' " + std::string(shortNameOf(row)) + " </dev/null");
        EXPECT_EQ(s.err.find("unknown option"), std::string::npos) << p.table->program << " " << row.names;
      }
    }
    // What the table does not hold is refused by name.
    const RunResult bogus = runCommandInScratch("'" + std::string(p.exe) + "' --bogus-option");
    EXPECT_EQ(bogus.exitCode, 2) << p.table->program;
    EXPECT_NE(bogus.err.find("unknown option"), std::string::npos) << p.table->program << ": " << bogus.err;
    EXPECT_NE(bogus.err.find("--bogus-option"), std::string::npos) << p.table->program << ": " << bogus.err;
  }
}

TEST(Options, ManualCompletionAndReadmeNameExactlyTheTablesOptions) {
  const std::string readme = readText(KELP_SOURCE_DIR "/README.md");
  for (const Program& p : Programs) {
    const std::string program = p.table->program;
    const std::set<std::string> names = namesOf(*p.table);
    const std::string source = readText(KELP_SOURCE_DIR "/desktop/man/" + program + ".6.in");
    const std::string page = readText(KELP_DESKTOP_BUILD_DIR "/man/" + program + ".6");
    const std::string completion = readText(KELP_DESKTOP_BUILD_DIR "/bash-completion/" + program);
    ASSERT_FALSE(page.empty() || completion.empty()) << program;
    const std::string synopsis = manualSection(source, "SYNOPSIS");
    const std::string options = manualSection(page, "OPTIONS");
    for (const OptionRow& row : p.table->rows) {
      const std::string_view name = isPositional(row) ? std::string_view(row.value) : longNameOf(row);
      // The synopsis names each option by one of its names.
      const bool inSynopsis =
          synopsis.find(roff(name)) != std::string::npos ||
          (!shortNameOf(row).empty() && synopsis.find(roff(shortNameOf(row))) != std::string::npos);
      EXPECT_TRUE(inSynopsis) << program << ": " << name << " is not in the manual's synopsis";
      EXPECT_NE(options.find(roff(name)), std::string::npos) << program << ": " << name;
    }
    // The completion offers exactly the table's long names after a dash.
    std::set<std::string> offered, longNames;
    for (const OptionRow& row : p.table->rows)
      if (!isPositional(row)) longNames.emplace(longNameOf(row));
    const std::string marker = "if [[ $cur == -* ]]; then\n    COMPREPLY=($(compgen -W '";
    const size_t words = completion.find(marker);
    ASSERT_NE(words, std::string::npos) << program;
    std::string list = completion.substr(words + marker.size());
    list = list.substr(0, list.find('\''));
    for (size_t at = 0; at < list.size();) {
      const size_t space = list.find(' ', at);
      offered.insert(list.substr(at, space - at));
      at = space == std::string::npos ? list.size() : space + 1;
    }
    EXPECT_EQ(offered, longNames) << program << ": the completion";
    // No option the table does not hold in the generated OPTIONS section.
    EXPECT_EQ(source.find(".SH OPTIONS\n@OPTIONS@\n"), source.find(".SH OPTIONS")) << program;
    EXPECT_EQ(readmeNames(readme, p.readmeSection), names) << program << ": README's option table";
  }
}

}  // namespace
