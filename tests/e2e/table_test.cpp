// Loading the table end to end: what the program reads of fc_tab12.dat, the
// reports that name it, and the file left exactly as it was.

#include <gtest/gtest.h>

#include <string>

#include "expected_bytes.h"
#include "process_harness.h"
#include "table_fixture.h"

namespace e2e {
namespace {

// Runs the program against table files of many shapes with an empty piped console, and checks
// standard output, standard error, the exit status and that the table's bytes are unchanged. The
// helpers build header lines and numbered five-value rows, and each LoadCase pairs a table with
// the report expected on standard error. Eight header lines and twenty rows make a table that
// loads, so any shorter table ends in the end-of-input report. When loading succeeds, the empty
// console input then ends the dialogue at its first prompt.
const std::string kPromptThenEnd = kPrompt + "\r\n";

std::string headerLines(int count) {
  std::string bytes;
  // Lines are numbered from 1, so headerLines(2) gives "header 1\nheader 2\n".
  for (int i = 1; i <= count; ++i) bytes += "header " + std::to_string(i) + "\n";
  return bytes;
}

std::string rows(int count) {
  std::string bytes;
  // Each row is ten bytes, so rows(20).substr(9) drops row 0's values but keeps its newline.
  for (int i = 0; i < count; ++i) bytes += std::to_string(i) + " 1 2 3 4\n";
  return bytes;
}

// Only the number and message vary between load failures; the statement named is always the table
// read.
std::string tableRead(int number, const std::string& message) {
  return runtimeErrorReport(number, "READ(fc_tab12.dat)", message);
}

struct LoadCase {
  const char* name;
  std::string table;
  std::string err;  // empty: the table loads and the dialogue starts
};

TEST(TableLoad, WhatIsReadAndWhatEndsTheRun) {
  const std::string endOfFile = tableRead(6501, "end of input: another line was needed and there is none");
  // In the split-row case the table continues "0 1 2\n\n3 4\n\n1 1 2 3 4\n...", so row 0 spans
  // four lines, two of them blank.
  const LoadCase cases[] = {
      {"valid", std::string(kValidTable), ""},
      {"rows after the twentieth are never read", std::string(kValidTable) + "not a row\n\x01\x02", ""},
      {"row split over lines, blank lines between", headerLines(8) + "0 1 2\n\n3 4\n" + rows(20).substr(9), ""},
      {"header lines longer than 72 characters and with TABs",
       std::string(200, 'h') + "\n\t\t\n" + headerLines(6) + rows(20), ""},
      {"CR LF line ends", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n" + rows(20), ""},
      {"last row without its line end", headerLines(8) + rows(19) + "19 1 2 3 4", ""},
      {"empty file", "", endOfFile},
      {"seven header lines", headerLines(7) + rows(20), endOfFile},
      {"cut after the third value of the last row", headerLines(8) + rows(19) + "19 1 2\n", endOfFile},
      {"CR-only line ends", "a\rb\rc\rd\re\rf\rg\rh\r" + rows(20), endOfFile},
      {"a value that is not a number", headerLines(8) + "0 1 x 3 4\n", tableRead(6103, "expected a number, found text that is not a number")},
      {"a quoted value", headerLines(8) + "0 1 '2' 3 4\n", tableRead(6504, "expected a number, found a quoted or parenthesized value")},
      {"a value out of range", headerLines(8) + "0 1 2 3 4e38\n",
       tableRead(6104, "the number is outside the single-precision range (magnitude above 3.4028235E+38)")},
  };
  for (const LoadCase& c : cases) {
    RunOptions options;
    options.table = {TableKind::RegularFile, c.table, 0644};
    options.input = {InputKind::Pipe, "", false};
    RunResult r = runProgram(options);
    // An empty err means the load succeeded, so the banner is followed by a prompt that the empty
    // console input answers with end-of-file.
    if (c.err.empty()) {
      EXPECT_EQ(r.out, kBanner + kPromptThenEnd) << c.name;
      EXPECT_EQ(r.err, kConsoleEndOfFile) << c.name;
    } else {
      EXPECT_EQ(r.out, kBanner + "\r\n") << c.name;
      EXPECT_EQ(r.err, c.err) << c.name;
    }
    // Both a load failure and end-of-file on the console end the run with status 1.
    EXPECT_EQ(r.end, Termination::exitedWith(1)) << c.name;
    EXPECT_EQ(r.tableAfter, r.tableBefore) << c.name;
  }
}

TEST(TableLoad, OnlyWhatIsNeededIsReadOfALargeFile) {
  // 20 valid rows followed by 10 MB of garbage: the run does not wait for it.
  RunOptions options;
  // 10 << 20 is 10485760 bytes of 0xFF after the valid table.
  options.table = {TableKind::RegularFile, std::string(kValidTable) + std::string(10 << 20, '\xff'), 0644};
  // The single answer "1" gets one sensitivity line printed before the console reaches
  // end-of-file.
  options.input = {InputKind::Pipe, "1\n", false};
  RunResult r = runProgram(options);
  EXPECT_NE(r.out.find("sensitivity is equal:"), std::string::npos);
  EXPECT_EQ(r.err, kConsoleEndOfFile);
  EXPECT_EQ(r.tableAfter, r.tableBefore);
}

}  // namespace
}  // namespace e2e
