// Every option of every command, with its help: one table from which the
// command line is parsed and the help texts are written.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "options.h"

namespace fctable {

using CommandSet = unsigned;

constexpr CommandSet commandBit(Command command) { return 1U << static_cast<unsigned>(command); }

inline constexpr CommandSet kAllCommands = 0x3FU;

enum class OptionGroup { Input, Construction, Uncertainty, Output };

struct OptionSpec {
  // The names as CLI11 takes them, the first long name the one shown in
  // messages: "-o,--output".
  const char* names;
  // The placeholder of its value, or nullptr for a flag.
  const char* value;
  CommandSet commands;
  OptionGroup group;
  // Lines of the help's description column, separated by '\n'.
  const char* help;
  // A value to show in a suggested command line; nullptr if none.
  const char* example = nullptr;
};

std::span<const OptionSpec> optionTable();

// Each of the option's names, with its dashes: "-o", "--output".
std::vector<std::string_view> optionNames(const OptionSpec& spec);

// The row of `command` that has the name (with its dashes, "--b", "-j"), or
// nullptr.
const OptionSpec* findOption(Command command, std::string_view name);

// The name messages use for the option: its first long name.
std::string_view displayName(const OptionSpec& spec);

}  // namespace fctable
