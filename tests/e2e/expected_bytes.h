// The exact bytes that fcsens writes, built from their parts: console records
// (each record's line end is written in front of the next record, so records
// are joined by CR LF and the last one is left open) and run-time error
// reports.

#pragma once

#include <initializer_list>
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

// The five banner records; the attribution line is 22 blanks and 13
// characters.
inline const std::string kBanner = crlfJoined({
    "  ",
    "    Estimation of sensitivity of experiment in accordance",
    "    with the Feldman-Cousins procedure (PRD 57(1998)3873)",
    "           for given background and no true signal",
    "                      FCS team 2026",
});

// What follows the banner when the table has been read: an empty record, then
// the prompt, held open for the answer.
inline const std::string kFirstPrompt = std::string(kCrLf) + std::string(kCrLf) + "background : ";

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

}  // namespace e2e
