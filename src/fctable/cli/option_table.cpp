#include "option_table.h"

namespace fctable {
namespace {

constexpr CommandSet T = commandBit(Command::Table);
constexpr CommandSet S = commandBit(Command::Sensitivity);
constexpr CommandSet I = commandBit(Command::Interval);
constexpr CommandSet B = commandBit(Command::Belt);
constexpr CommandSet C = commandBit(Command::Coverage);
constexpr CommandSet A = commandBit(Command::Accuracy);

using enum OptionGroup;

constexpr OptionSpec kOptions[] = {
    {"--backgrounds,--b", "LIST", T, Input,
     "the table's rows: 20 increasing backgrounds\n(default 0:4:0.5,5:15, those of Table XII)"},
    {"--b,--backgrounds", "LIST", S | I, Input, "backgrounds b, 0 to 1000 (required)", "3"},
    {"--b", "B", B | C, Input, "the background b, 0 to 1000 (required)", "3"},
    {"--b,--backgrounds", "LIST", A, Input,
     "backgrounds to compare at\n(default 0:15:0.01,15.1:100:0.1)"},
    {"--n", "LIST", I, Input,
     "observed counts, whole numbers 0 to 10000 (required);\n"
     "0:20 gives a table like the paper's",
     "0:20"},
    {"--cl", "LIST", S, Input, "confidence levels (default 68.27%,90%,95%,99%)"},
    {"--cl", "LIST", I, Input, "confidence levels (default 90%)"},
    {"--cl", "C", B | C, Input, "the confidence level (required)", "90%"},
    {"--mu", "LIST", B, Input, "signal means mu, 0 to 1000 (default 0:15:0.5)"},
    {"--mu", "LIST", C, Input,
     "true signal means mu, 0 to 1000 (default 0:10:0.5);\nthe lowest coverage is sought over "
     "the whole range"},
    {"--table", "FILE", A, Input,
     "the calculator's table file to interpolate\n(default: the shipped one, computed)"},

    {"--no-monotone", nullptr, T | S | I | C | A, Construction,
     "convention A off: UL(n; b) is not replaced by the\nlargest UL(n; b') over b' in [b, b+1]"},
    {"--b-step", "STEP", T | S | I | C | A, Construction,
     "the b' grid step of convention A (default 0.002,\n0.0001 to 1)"},
    {"--no-round", nullptr, T | S | A, Construction,
     "convention B off: UL(n; b) is not rounded to two\ndecimals before averaging"},
    {"--plain", nullptr, T | S | A, Construction, "both conventions off"},
    {"--plain", nullptr, I | C, Construction,
     "convention A off (B, rounding before averaging,\ndoes not apply to intervals)"},
    {"--monotone", "READING", T | S | I | C | A, Construction,
     "how convention A takes the largest UL(n; b'): grid\n(b' every --b-step, the default, as the "
     "paper's\ntables) or sup (over every b' in [b, b+1])"},
    {"-j,--threads", "N", T | S | I | C | A, Construction,
     "worker threads (default: one per core)"},

    {"--efficiency-uncertainty", "REL", S | I | B | C, Uncertainty,
     "relative uncertainty of the signal efficiency,\n0 to 1 or 0% to 100% (default 0)",
     "20%"},
    {"--background-uncertainty", "REL", S | I | B | C, Uncertainty,
     "relative uncertainty of the background, 0 to 1 or\n0% to 100% (default 0)", "20%"},
    {"--uncertainty-shape", "SHAPE", S | I | B | C, Uncertainty,
     "gauss (normal, truncated at 0; the default) or\nlognormal, with the nominal value as mean"},
    {"--efficiency", "E", S | I | B | C, Uncertainty,
     "the nominal signal efficiency: the expected count\nis E mu + b (default 1, up to 1000)"},
    {"--ordering", "ORDERING", S | I | B | C, Uncertainty,
     "the ranking's denominator with an uncertainty:\nhill (P(n | max(n, b)), the default) or "
     "conrad\n(the largest averaged likelihood)"},

    {"--format", "FORMAT", S | I | B | C | A, Output,
     "text (aligned columns, the default), csv or json"},
    {"--digits", "N", S | I, Output, "decimals of text and csv (default 2)"},
    {"--digits", "N", B | C, Output, "decimals of text and csv (default 4)"},
    {"--plot", "FILE.svg", S, Output,
     "also draw the average upper limit over b, with the\ncalculator's interpolation of its "
     "table beside it"},
    {"--plot", "FILE.svg", I, Output, "also draw the lower and upper limits over n"},
    {"--plot", "FILE.svg", B, Output,
     "also draw the belt: the region [n1, n2] of each mu\n(as the paper's Figure 7)"},
    {"--plot", "FILE.svg", C, Output, "also draw the coverage over mu"},
    {"-o,--output", "FILE", kAllCommands, Output,
     "write to FILE instead of standard output; FILE\nis replaced only by a complete result"},
    {"-h,--help", nullptr, kAllCommands, Output, "show this help and exit"},
};

}  // namespace

std::span<const OptionSpec> optionTable() { return kOptions; }

std::vector<std::string_view> optionNames(const OptionSpec& spec) {
  std::vector<std::string_view> names;
  std::string_view rest = spec.names;
  for (;;) {
    const std::size_t comma = rest.find(',');
    names.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) return names;
    rest.remove_prefix(comma + 1);
  }
}

const OptionSpec* findOption(Command command, std::string_view name) {
  for (const OptionSpec& spec : kOptions) {
    if ((spec.commands & commandBit(command)) == 0) continue;
    for (const std::string_view candidate : optionNames(spec)) {
      if (candidate == name) return &spec;
    }
  }
  return nullptr;
}

std::string_view displayName(const OptionSpec& spec) {
  const std::vector<std::string_view> names = optionNames(spec);
  for (const std::string_view name : names) {
    if (name.starts_with("--")) return name;
  }
  return names.front();
}

}  // namespace fctable
