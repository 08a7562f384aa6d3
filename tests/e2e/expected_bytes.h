// The exact bytes that fcsens writes, built from their parts: console records
// (each record's line end is written in front of the next record, so records
// are joined by CR LF and the last one is left open) and run-time error
// reports.

#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace e2e {

inline constexpr std::string_view kCrLf = "\r\n";

// Console records as they reach the device: CR LF between them, none after
// the last.
inline std::string crlfJoined(std::initializer_list<std::string_view> records) {
  std::string bytes;
  bool first = true;
  for (std::string_view record : records) {
    if (!first) bytes += kCrLf;
    bytes += record;
    first = false;
  }
  return bytes;
}

// CR LF, "run-time error F<number>: <statement>", CR LF, "- <message>", CR LF.
inline std::string runtimeErrorReport(int number, std::string_view statement, std::string_view message) {
  std::string bytes(kCrLf);
  bytes += "run-time error F" + std::to_string(number) + ": ";
  bytes += statement;
  bytes += kCrLf;
  bytes += "- ";
  bytes += message;
  bytes += kCrLf;
  return bytes;
}

// CR LF, "run-time error M<number>: MATH", CR LF, "- <message>", CR LF.
inline std::string mathErrorReport(int number, std::string_view message) {
  return std::string(kCrLf) + "run-time error M" + std::to_string(number) + ": MATH" + std::string(kCrLf) + "- " +
         std::string(message) + std::string(kCrLf);
}

// The five banner records; the attribution line is 22 blanks and 13
// characters.
inline const std::string kBanner = crlfJoined({
    "  ",
    "    Estimation of sensitivity of experiment in accordance",
    "    with the Feldman-Cousins procedure (PRD 57(1998)3873)",
    "           for given background and no true signal",
    "                      FCS team 2026",
});

// The prompt: the line end owed by the record before it, an empty record,
// then "background : " held open for the answer. The first prompt follows the
// banner, every later one the last result record of a turn.
inline const std::string kPrompt = std::string(kCrLf) + std::string(kCrLf) + "background : ";

inline const std::string kTableNotFound = runtimeErrorReport(
    6416, "OPEN(fc_tab12.dat)", "fc_tab12.dat was looked for in the current directory and is not there");
inline const std::string kTableAccessDenied = runtimeErrorReport(
    6414, "OPEN(fc_tab12.dat)", "fc_tab12.dat exists but may not be opened (no permission, or it is a directory)");
inline const std::string kNoDescriptorLeft =
    runtimeErrorReport(6417, "OPEN(fc_tab12.dat)", "no file descriptor is left to open fc_tab12.dat");
inline const std::string kTableReadFailure =
    runtimeErrorReport(6500, "READ(fc_tab12.dat)", "the input could not be read");
inline const std::string kConsoleReadFailure = runtimeErrorReport(6500, "READ(CON)", "the input could not be read");
inline const std::string kConsoleEndOfFile =
    runtimeErrorReport(6501, "READ(CON)", "end of input: another line was needed and there is none");
inline const std::string kConsoleFull =
    runtimeErrorReport(6422, "WRITE(CON)", "standard output is full: no space left on the device");
inline const std::string kTableEndOfFile =
    runtimeErrorReport(6501, "READ(fc_tab12.dat)", "end of input: another line was needed and there is none");
inline const std::string kConsoleNotANumber =
    runtimeErrorReport(6103, "READ(CON)", "expected a number, found text that is not a number");

// The four sensitivities of one turn, each as the text of its 15-column
// field without the blanks in front.
struct TurnResults {
  std::string r68, r90, r95, r99;
};

// The shipped table's sensitivities at some backgrounds, as the dialogue
// prints them: quadratic in sqrt(b) up to 16, linear above.
struct ShippedTurn {
  const char* background;
  TurnResults results;
};
inline const ShippedTurn kShippedTurns[] = {
    {"0", {"1.290000", "2.440000", "3.090000", "4.740000"}},
    {"2.2", {"2.356298", "4.049820", "4.891318", "6.860818"}},
    {"4.5", {"3.045713", "5.008688", "6.100140", "8.472225"}},
    {"16", {"5.190001", "8.230000", "9.819014", "13.211970"}},
    {"16.5", {"5.260311", "8.335465", "9.928648", "13.375020"}},
    {"100", {"12.494820", "19.187200", "22.136840", "28.296160"}},
};

// The results of kShippedTurns at one of its backgrounds, given as written there.
inline const TurnResults& shippedResults(std::string_view background) {
  for (const ShippedTurn& turn : kShippedTurns) {
    if (turn.background == background) return turn.results;
  }
  throw std::invalid_argument("no shipped turn at background " + std::string(background));
}

// A number right-justified in its 15-column field.
inline std::string realField(std::string_view text) {
  return std::string(text.size() < 15 ? 15 - text.size() : 0, ' ') + std::string(text);
}

// The five result records of one turn, as they follow the prompt. On a
// terminal (both streams on it) the user's Enter has ended the prompt line
// and the carriage-control blank of the first record is not printed;
// redirected, the first record continues the prompt line, its blank
// included.
inline std::string resultRecords(bool terminal, const TurnResults& r) {
  return std::string(terminal ? "" : " ") + "sensitivity is equal:" + std::string(kCrLf) + "with 68.27% " +
         realField(r.r68) + std::string(kCrLf) + "with 90.00% " + realField(r.r90) + std::string(kCrLf) +
         "with 95.00% " + realField(r.r95) + std::string(kCrLf) + "with 99.00% " + realField(r.r99);
}

}  // namespace e2e
