// Every option of every command, each said once: its names, value, parser,
// default, bounds, help and the commands that take it. The command line is
// parsed, and the help texts and refusals are written, from this table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "option_bounds.h"
#include "options.h"

namespace fctable {

using CommandSet = unsigned;

constexpr CommandSet commandBit(Command command) { return 1U << static_cast<unsigned>(command); }

inline constexpr CommandSet kAllCommands = 0x1FFU;

enum class OptionGroup { Input, Construction, Uncertainty, Output };

struct OptionSpec;

// Reads the option's text (as typed, or its default) into the options.
// Throws UsageError when the text is not a value of the option.
using ReadOption = void (*)(const OptionSpec& spec, const std::string& text, Options& options);

// An option as the commands in `commands` take it: a row of the table.
// Where commands take an option differently, it has a row for each way.
struct OptionSpec {
  // The names as CLI11 takes them, the first the one messages use:
  // "-o,--output".
  const char* names;
  // The placeholder of its value, or nullptr for a flag.
  const char* value;
  CommandSet commands;
  OptionGroup group;
  // Lines of the help's description column, separated by '\n'. {default},
  // {bounds}, {highest}, {percent bounds} and {example} stand for the row's
  // own values.
  const char* help;
  // The value taken when the option is not given, as a user types it;
  // nullptr if none.
  const char* defaultValue;
  // The command cannot run without it.
  bool required;
  // Its place in the command's usage line, 0 if not there.
  int usage;
  // A value to show in a suggested command line or a refusal; nullptr if
  // none.
  const char* example;
  // What a value is called in refusals: "background", "step". A choice's
  // may hold {}, where the refused word goes.
  const char* what;
  std::optional<Bounds> bounds;
  // The words a choice takes, comma-separated; nullptr if the option is not
  // a choice.
  const char* choices;
  // nullptr for -h, which parseOptions handles itself.
  ReadOption read;
};

std::span<const OptionSpec> optionTable();

// Each of the option's names, with its dashes: "-o", "--output".
std::vector<std::string_view> optionNames(const OptionSpec& spec);

// The row of `command` that has the name (with its dashes, "--b", "-j"), or
// nullptr.
const OptionSpec* findOption(Command command, std::string_view name);

// The name messages use for the option: its first.
std::string_view messageName(const OptionSpec& spec);

// The options of the command's usage line, in its order.
std::vector<const OptionSpec*> usageOptions(Command command);

// The options the command cannot run without (each is in the usage line),
// in the order of its usage line.
std::vector<const OptionSpec*> requiredOptions(Command command);

// The words of a choice option, in order.
std::vector<std::string_view> choiceWords(const OptionSpec& spec);

}  // namespace fctable
