// Registering a table's options with CLI11: names, value name and help from the row.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/options.h"

// An option with a value, or a positional, bound to target.
template <typename T>
CLI::Option* addOptionRow(CLI::App& app, const OptionTable& table, std::string_view name, T& target) {
  const OptionRow& row = rowOf(table, name);
  CLI::Option* option = app.add_option(row.names, target, row.help);
  if (row.value[0] != '\0') option->type_name(row.value);
  return option;
}

// A flag bound to target.
inline CLI::Option* addFlagRow(CLI::App& app, const OptionTable& table, std::string_view name, bool& target) {
  const OptionRow& row = rowOf(table, name);
  return app.add_flag(row.names, target, row.help);
}
