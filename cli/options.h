// A program's options, written once: its parser registers each one from its row here, and
// the build makes the manual page's OPTIONS section, the bash completion and the window's
// --help from the same rows (desktop/options_docs.cpp). A new option is a row in its
// program's table and the parser's line that reads it; tests/test_options.cpp checks that
// the parser, the manual page, the completion and README agree.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct OptionRow {
  const char* names;   // CLI11's spelling: "-o,--output", "--zoom"; a positional: its name, no dash
  const char* value;   // what follows it ("PICTURE", "N"); "" for a flag
  const char* help;    // the --help text: one line, or lines split by '\n'
  const char* manual;  // the manual page's paragraph, roff; "" for the help text itself
  // What bash completes as its value: "" nothing, "dir", "file" any file, "file:png,pcx"
  // files of those endings (any case), "words:1 2 3" those words.
  const char* completes;
};

// Rows of several lists as one, at compile time: a program's table can hold rows another
// program's table holds too, written once.
template <size_t... N>
constexpr std::array<OptionRow, (N + ...)> joinRows(const OptionRow (&... lists)[N]) {
  std::array<OptionRow, (N + ...)> rows{};
  size_t at = 0;
  ((std::copy(lists, lists + N, rows.begin() + at), at += N), ...);
  return rows;
}

struct OptionTable {
  const char* program;
  std::span<const OptionRow> rows;
};

// The long name of a row ("--output"), or a positional's name ("file").
inline std::string_view longNameOf(const OptionRow& row) {
  const std::string_view names = row.names;
  const size_t comma = names.rfind(',');
  return comma == std::string_view::npos ? names : names.substr(comma + 1);
}
// The short name ("-o"), or "" when it has none.
inline std::string_view shortNameOf(const OptionRow& row) {
  const std::string_view names = row.names;
  const size_t comma = names.find(',');
  return comma == std::string_view::npos ? std::string_view() : names.substr(0, comma);
}
inline bool isPositional(const OptionRow& row) { return row.names[0] != '-'; }

// The label --help shows for a row: "-h, --help", "--scale N", or a positional's value.
inline std::string labelOf(const OptionRow& row) {
  if (isPositional(row)) return row.value;
  std::string label(shortNameOf(row));
  if (!label.empty()) label += ", ";
  label += longNameOf(row);
  if (row.value[0] != '\0') label += std::string(" ") + row.value;
  return label;
}

// The rows as --help lists them: each label in a column of 16 after two spaces, its help
// beside it, the help's further lines below in the same column.
inline std::string helpLinesOf(const OptionTable& table) {
  constexpr size_t Column = 16;
  std::string text;
  for (const OptionRow& row : table.rows) {
    std::string label = "  " + labelOf(row);
    if (label.size() >= 2 + Column) label += "\n" + std::string(2 + Column, ' ');
    label.resize(std::max(label.size(), 2 + Column), ' ');
    std::string_view help = row.help;
    for (bool first = true; !help.empty(); first = false) {
      const size_t end = help.find('\n');
      text += first ? label : std::string(2 + Column, ' ');
      text += help.substr(0, end);
      text += '\n';
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  return text;
}

// The row whose long name (or positional name) is name; a name the table does not hold is a
// fault of the program itself, reported as one.
inline const OptionRow& rowOf(const OptionTable& table, std::string_view name) {
  for (const OptionRow& row : table.rows)
    if (longNameOf(row) == name) return row;
  throw std::logic_error(std::string(table.program) + " has no option " + std::string(name) +
                         " in its table");
}
