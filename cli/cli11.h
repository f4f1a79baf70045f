// Registering a table's options with CLI11: names, value name and help from the row.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "platform/printable.h"

// An option with a value, or a positional, bound to target.
template <typename T>
CLI::Option* addOptionRow(CLI::App& app, const OptionTable& table, std::string_view name, T& target) {
  const OptionRow& row = rowOf(table, name);
  CLI::Option* option = app.add_option(row.names, target, row.help);
  if (row.value[0] != '\0') option->type_name(row.value);
  return option;
}

// A check of an option's text: nothing when accepts takes it, else "'TEXT' is not WANTED".
template <typename Accepts>
CLI::Validator checkedBy(Accepts accepts, const std::string& wanted) {
  return CLI::Validator(
      [accepts, wanted](std::string& text) {
        return accepts(text) ? std::string() : "'" + printableText(text) + "' is not " + wanted;
      },
      "");
}

// A flag bound to target.
inline CLI::Option* addFlagRow(CLI::App& app, const OptionTable& table, std::string_view name, bool& target) {
  const OptionRow& row = rowOf(table, name);
  return app.add_flag(row.names, target, row.help);
}

// Reads argv with app, whose options came from rows; help and version are the flags of
// the rows "--help" and "--version". Answers -1 to go on, or the exit code to end with: 0
// once --help or --version has written its text to standard output, 2 for a line that
// makes no sense, with "program: what (see --help)" in message. An argument that no row
// names is named first ("unknown option '--x'"), before anything missing. The arguments a
// message quotes are quoted as printableText shows them.
inline int readCommandLine(CLI::App& app, const char* program, int argc, char** argv, const bool& help,
                           const bool& version, std::string& message) {
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    message = std::string(program) + ": " + printableText(e.what()) + " (see --help)";
    return 2;
  }
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    message = std::string(program) + ": " +
              (extra.size() > 1 && extra[0] == '-' ? "unknown option '" : "unexpected argument '") + printableText(extra) +
              "' (see --help)";
    return 2;
  }
  if (help) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  if (version) {
    std::printf("%s %s\n", program, KELP_VERSION);
    return 0;
  }
  return -1;
}
