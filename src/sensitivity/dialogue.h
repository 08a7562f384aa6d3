// The background dialogue: ask, read, interpolate, print; forever.
#pragma once

#include <optional>

#include "console_writer.h"
#include "error_condition.h"
#include "list_reader.h"
#include "record_source.h"
#include "sensitivity_table.h"

namespace sensitivity {

inline constexpr Real kOrderThreshold = 16.0f;
inline constexpr int kQuadraticOrder = 2;
inline constexpr int kLinearOrder = 1;

// The prompt's format, "(/,' background : ',$)": end the current record,
// write " background : " (its blank is carriage control), hold the line open.
inline constexpr recio::FormatElement kPromptFormat[] = {
    recio::FormatElement::recordEnd(),
    recio::FormatElement::literal(" background : "),
    recio::FormatElement::hold(),
};

struct Sensitivities {
  Real sensitivity68;
  Real sensitivity90;
  Real sensitivity95;
  Real sensitivity99;
};

// What the dialogue keeps from one turn to the next: the background last
// read (0 before the first read, and kept when a read supplies no value)
// and the reader of its read statements.
struct DialogueState {
  Real enteredBackground = 0.0f;
  recio::ListReader reader;
};

// The computation of one turn: the four columns interpolated in the square
// root of the background, quadratically up to 16.0 and linearly above. A
// negative background or a fault of the interpolation ends the run.
Sensitivities interpolateSensitivities(const SensitivityTable& table, Real background);

// The values of a turn, or the condition that would have ended the run.
struct SensitivitiesOrFault {
  Sensitivities values;                       // of use only without a fault
  std::optional<recio::ErrorCondition> fault;
};

// The same computation, handing back what would end the run (the square
// root's domain error of a negative background, or the interpolation's fault
// of the first column that fails, in column order) instead of ending it.
SensitivitiesOrFault interpolateSensitivitiesOrFault(const SensitivityTable& table, Real background);

// Runs the turns, writing on console and reading backgrounds from input (the
// standard input source of that console in the program), until input ends or
// fails; never returns.
[[noreturn]] void runDialogue(const SensitivityTable& table, DialogueState& state, recio::RecordSource& input,
                              recio::ConsoleWriter& console);

}  // namespace sensitivity
