// List-directed reading over typed lines, redirected input and table rows:
// each case is the bytes of the input, the statements read from it, and the
// values stored or the condition that ends the run.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "console_writer.h"
#include "file_unit.h"
#include "input_fixture.h"
#include "list_reader.h"
#include "run_end_trap.h"
#include "write_log.h"

namespace {

using readertest::InputFixture;
using readertest::Medium;

// Items start with this value, so that an item a statement leaves alone shows.
constexpr float kUntouched = -777.0f;

struct Reading {
  std::vector<float> values;
  testsupport::Outcome outcome;
};

// Runs `statements` list-directed reads of `items` Real items each.
Reading readStatements(Medium medium, bool standardInput, const std::string& input, int items,
                       int statements) {
  InputFixture fixture(medium, input);
  static char block[recio::kFileReadSize];
  recio::ConsoleWriter console;
  recio::RecordSource source(fixture.fd(), standardInput ? "CON" : "fc_tab12.dat",
                             standardInput ? &console : nullptr, block,
                             standardInput ? recio::kConsoleReadSize : recio::kFileReadSize);
  Reading reading;
  reading.values.assign(static_cast<std::size_t>(items * statements), kUntouched);
  recio::ListReader reader;
  reading.outcome = testsupport::runCapturingEnd([&] {
    for (int s = 0; s < statements; ++s) {
      reader.beginRead(source);
      for (int i = 0; i < items; ++i) reader.readReal(reading.values[static_cast<std::size_t>(s * items + i)]);
      reader.endRead();
    }
  });
  return reading;
}

// One list-directed read statement of one item from source.
testsupport::Outcome readOneValue(recio::RecordSource& source, float& value) {
  recio::ListReader reader;
  return testsupport::runCapturingEnd([&] {
    reader.beginRead(source);
    reader.readReal(value);
    reader.endRead();
  });
}

const char* mediumName(Medium m) {
  return m == Medium::File ? "file" : m == Medium::Pipe ? "pipe" : "terminal";
}

void expectValues(const Reading& reading, const std::vector<float>& expected, const std::string& what) {
  ASSERT_FALSE(reading.outcome.ended) << what << ": run ended: " << reading.outcome.stderrBytes;
  ASSERT_EQ(reading.values.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.values[i]), std::bit_cast<std::uint32_t>(expected[i]))
        << what << ": item " << i << " is " << reading.values[i] << ", expected " << expected[i];
  }
}

void expectEnded(const Reading& reading, int number, const std::string& unit, const std::string& what) {
  ASSERT_TRUE(reading.outcome.ended) << what << ": the run went on";
  EXPECT_EQ(reading.outcome.stderrBytes, testsupport::readReport(number, unit)) << what;
}

// A typed background, then a line holding 9: the value of the first
// statement and proof that it used exactly one line.
struct PromptCase {
  const char* line;
  float background;
};

TEST(BackgroundPrompt, ValueSyntaxOnEveryMedium) {
  const PromptCase cases[] = {
      {"5", 5.0f},      {"  5  ", 5.0f},  {"5,", 5.0f},       {"5/", 5.0f},   {"+5.", 5.0f},
      {"5e0", 5.0f},    {"0.5D1", 5.0f},  {"50-1", 5.0f},     {"5 7", 5.0f},  {"1,5", 1.0f},
      {"3*2", 2.0f},    {"-1*2", 2.0f},   {"\t5\t", 5.0f},    {"1.5+3", 1500.0f},
      {"15.e2", 1500.0f}, {"-.5", -0.5f}, {"1e-50", 0.0f},    {"-0", -0.0f},  {"2#11*4", 4.0f},
      {"#A*4", 4.0f},   {"-2147483648*6", 6.0f}, {"5\r7", 5.0f}, {"7\r", 7.0f},
      // Null values and slashes leave the item alone and do not wait for a line.
      {"/", kUntouched}, {",", kUntouched}, {" , 7", kUntouched}, {"3*", kUntouched},
      {"''", kUntouched}, {"()", kUntouched}, {"\"\"", kUntouched}, {"( )", kUntouched},
  };
  for (Medium medium : {Medium::File, Medium::Pipe, Medium::Terminal}) {
    for (const PromptCase& c : cases) {
      std::string what = std::string(mediumName(medium)) + " «" + c.line + "»";
      expectValues(readStatements(medium, true, std::string(c.line) + "\n9\n", 1, 2), {c.background, 9.0f}, what);
    }
  }
}

TEST(BackgroundPrompt, EmptyAndBlankLinesWaitForTheNextLine) {
  for (Medium medium : {Medium::File, Medium::Pipe, Medium::Terminal}) {
    expectValues(readStatements(medium, true, "\n   \n\t\n4\n9\n", 1, 2), {4.0f, 9.0f}, mediumName(medium));
  }
}

struct FailingCase {
  const char* line;
  int number;
};

TEST(BackgroundPrompt, InvalidValuesEndTheRun) {
  const FailingCase cases[] = {
      {"abc", 6103},  {"T", 6103},     {"1.2.3", 6103}, {"1e", 6103},     {"1.5e+", 6103},
      {"+", 6103},    {".", 6103},     {"E5", 6103},    {".TRUE.", 6103}, {"INF", 6103},
      {"0x10", 6103}, {"1q5", 6103},   {"1\x1A" "2", 6103},
      {"1e39", 6104}, {"-1e39", 6104}, {"3.4028235e38", 6104}, {"1e400", 6102}, {"1e999x", 6102},
      {"'5'", 6504},  {"(1,2)", 6504}, {"'it''s'", 6504}, {"0*5", 6502}, {"*5", 6502},
      {"+*5", 6502},  {"2*3*4", 6503}, {"x*5", 6101},   {"1.5*2", 6101},  {"16#G*1", 6101},
      {"2147483648*1", 6100}, {"16#100000000*1", 6100}, {"-2147483649*1", 6100},
      {"2#1#1*1", 6302}, {"1#1*1", 6303}, {"37#1*1", 6303}, {"0#1*1", 6303},
  };
  for (Medium medium : {Medium::File, Medium::Pipe, Medium::Terminal}) {
    for (const FailingCase& c : cases) {
      std::string what = std::string(mediumName(medium)) + " «" + c.line + "»";
      expectEnded(readStatements(medium, true, std::string(c.line) + "\n9\n", 1, 2), c.number, "CON", what);
    }
  }
}

TEST(BackgroundPrompt, NulInsideAValueIsNotANumber) {
  expectEnded(readStatements(Medium::Pipe, true, std::string("1\0" "2\n", 4), 1, 1), 6103, "CON", "NUL");
}

TEST(BackgroundPrompt, EndOfInputAndCtrlZ) {
  const struct {
    Medium medium;
    const char* input;
    int statements;
    int number;
  } cases[] = {
      {Medium::File, "", 1, 6501},
      {Medium::Pipe, "", 1, 6501},
      {Medium::Terminal, "\x04", 1, 6501},
      {Medium::File, "1\n2\n3\n", 4, 6501},
      {Medium::File, "1\r\n2\r\n3", 4, 6501},
      {Medium::Terminal, "\x1A\n", 1, 6501},
      {Medium::Terminal, "5\x1A\n", 1, 6501},
      {Medium::Pipe, "\x1A\r\n", 1, 6501},
      // A short file ending in Ctrl+Z CR LF is one block: it ends at once.
      {Medium::File, "1\n2\n\x1A\r\n", 1, 6501},
  };
  for (const auto& c : cases) {
    std::string what = std::string(mediumName(c.medium)) + " «" + c.input + "»";
    expectEnded(readStatements(c.medium, true, c.input, 1, c.statements), c.number, "CON", what);
  }
}

TEST(BackgroundPrompt, RedirectedLinesGiveOneTurnEach) {
  for (const char* input : {"1\n2\n3\n", "1\r\n2\r\n3\r\n", "1\n2\n3"}) {
    for (Medium medium : {Medium::File, Medium::Pipe}) {
      expectValues(readStatements(medium, true, input, 1, 3), {1.0f, 2.0f, 3.0f}, input);
    }
  }
}

TEST(BackgroundPrompt, TerminalLineLengthLimit) {
  // 131 characters and the LF fill the 132-byte console buffer exactly.
  std::string line130 = std::string(129, ' ') + "7";
  std::string line131 = std::string(130, ' ') + "7";
  std::string line132 = std::string(131, ' ') + "7";
  expectValues(readStatements(Medium::Terminal, true, line130 + "\n", 1, 1), {7.0f}, "130");
  expectValues(readStatements(Medium::Terminal, true, line131 + "\n", 1, 1), {7.0f}, "131");
  expectEnded(readStatements(Medium::Terminal, true, line132 + "\n", 1, 1), 6407, "CON", "132");
  // Redirected input has no such limit, and a value may cross a block.
  std::string crossing = std::string(130, ' ') + "12345\n";
  expectValues(readStatements(Medium::Pipe, true, crossing, 1, 1), {12345.0f}, "pipe");
  expectValues(readStatements(Medium::File, true, std::string(300, ' ') + "8 9\n6\n", 1, 2), {8.0f, 6.0f}, "file");
}

TEST(BackgroundPrompt, TerminalCtrlDAfterCharactersEndsTheLine) {
  expectValues(readStatements(Medium::Terminal, true, "5\x04" "6\n", 1, 2), {5.0f, 6.0f}, "ctrl-d");
}

TEST(BackgroundPrompt, SlowPipeWriterDoesNotSplitAValue) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  static char block[recio::kConsoleReadSize];
  recio::ConsoleWriter console;
  recio::RecordSource source(fds[0], "CON", &console, block, recio::kConsoleReadSize);
  ASSERT_EQ(write(fds[1], "1", 1), 1);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(write(fds[1], "2\n", 2), 2);
    close(fds[1]);
  });
  float value = kUntouched;
  auto outcome = readOneValue(source, value);
  writer.join();
  close(fds[0]);
  EXPECT_FALSE(outcome.ended) << outcome.stderrBytes;
  EXPECT_EQ(value, 12.0f);
}

// A read of standard input calls the read hooks of the console writer that
// its source was given: the owed line end is paid unless the line is held,
// and the end of the typed line closes the output line of a shared unit. A
// file's source leaves the console alone.
TEST(BackgroundPrompt, ReadNotifiesTheConsoleOfItsSource) {
  struct Case {
    const char* name;
    bool standardInput;
    bool afterPrompt;  // the prompt holds the line; otherwise a record leaves it open
    std::string bytesOfRead;
    bool lineOpenAfter;
    bool continueLineAfter;
  };
  const Case cases[] = {
      {"standard input after the prompt", true, true, "", false, false},
      {"standard input after an open line", true, false, "\r\n", false, false},
      {"file after the prompt", false, true, "", true, true},
      {"file after an open line", false, false, "", true, false},
  };
  const std::vector<recio::FormatElement> prompt = {recio::FormatElement::recordEnd(),
                                                    recio::FormatElement::literal(" background : "),
                                                    recio::FormatElement::hold()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteLog log;
    recio::ConsoleWriter console;
    console.connect(log.fd(), true);
    if (c.afterPrompt) {
      console.writeFormatted(prompt);
    } else {
      console.writeList({recio::OutputItem::character("x")});
    }
    log.takeBytes();
    InputFixture fixture(Medium::File, "5\n");
    static char block[recio::kFileReadSize];
    recio::RecordSource source(fixture.fd(), "CON", c.standardInput ? &console : nullptr, block,
                               c.standardInput ? recio::kConsoleReadSize : recio::kFileReadSize);
    float value = kUntouched;
    auto outcome = readOneValue(source, value);
    ASSERT_FALSE(outcome.ended) << outcome.stderrBytes;
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(log.takeBytes(), c.bytesOfRead);
    EXPECT_EQ(console.outputUnit().lineOpen, c.lineOpenAfter);
    EXPECT_EQ(console.outputUnit().continueLine, c.continueLineAfter);
  }
}

TEST(BackgroundPrompt, OverlongValueIsRefusedWithoutOverrun) {
  std::string ok = std::string(258, '0') + "1";
  expectValues(readStatements(Medium::File, true, ok + "\n", 1, 1), {1.0f}, "259 characters");
  std::string tooLong = std::string(259, '0') + "1";
  expectEnded(readStatements(Medium::File, true, tooLong + "\n", 1, 1), 6102, "CON", "260 characters");
  std::string quoted = "'" + std::string(400, 'x') + "'";
  expectEnded(readStatements(Medium::File, true, quoted + "\n", 1, 1), 6102, "CON", "quoted");
}

// Table rows: five items per statement.
struct RowCase {
  const char* name;
  std::string input;
  int statements;
  std::vector<float> values;
};

TEST(TableRows, RecordsAndSeparators) {
  const float u = kUntouched;
  const RowCase cases[] = {
      {"one row per line", "1 2 3 4 5\n6 7 8 9 10\n", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"extra values ignored", "1 2 3 4 5 6\n7 8 9 10 11\n", 2, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
      {"split over lines", "1 2 3\n4 5\n6 7 8 9 10\n", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"blank lines between values", "1 2\n\n   \n3 4 5\n", 1, {1, 2, 3, 4, 5}},
      {"null value", "1,,3,4,5\n", 1, {1, u, 3, 4, 5}},
      {"blank then comma is one separator", "1 ,2 , 3,4  ,  5\n", 1, {1, 2, 3, 4, 5}},
      {"comma at start is a null", ",2,3,4,5\n", 1, {u, 2, 3, 4, 5}},
      {"slash ends the statement", "1 2 /\n6 7 8 9 10\n", 2, {1, 2, u, u, u, 6, 7, 8, 9, 10}},
      {"repeat fills all", "5*1.0\n", 1, {1, 1, 1, 1, 1}},
      {"repeat of a null", "1 3* 5\n", 1, {1, u, u, u, 5}},
      {"repeat at record end is a null", "1 3*\n5\n", 1, {1, u, u, u, 5}},
      {"based repeat", "2#10*1.5 3 4 5\n", 1, {1.5, 1.5, 3, 4, 5}},
      {"hash alone is base 16", "#3*1 2 3\n", 1, {1, 1, 1, 2, 3}},
      {"repeat beyond the statement is dropped", "9*2\n3 4 5 6 7\n", 2, {2, 2, 2, 2, 2, 3, 4, 5, 6, 7}},
      {"negative repeat is huge", "-1*4\n", 1, {4, 4, 4, 4, 4}},
      {"CR ends the data of a record", "1 2\r3 4 5\n6 7 8\n", 1, {1, 2, 6, 7, 8}},
      {"CR LF line ends", "1 2 3 4 5\r\n6 7 8 9 10\r\n", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"last row without line end", "1 2 3 4 5", 1, {1, 2, 3, 4, 5}},
      {"quoted null then values", "'' 2 3 4 5\n", 1, {u, 2, 3, 4, 5}},
      {"quoted value goes on in the next record less its first byte", "'\nx' 2 3 4 5\n", 1, {u, 2, 3, 4, 5}},
      {"quoted null ended by CR keeps the CR rule", "1 ''\r9 9\n3 4 5\n", 1, {1, u, 3, 4, 5}},
      {"parentheses over a record end", "1 (\n) 3 4 5\n", 1, {1, u, 3, 4, 5}},
  };
  for (const RowCase& c : cases) {
    for (Medium medium : {Medium::File, Medium::Pipe}) {
      expectValues(readStatements(medium, false, c.input, 5, c.statements), c.values, c.name);
    }
  }
}

TEST(TableRows, ValuesAcrossTableBlocks) {
  // Every split of "123.25" over the 1024-byte block boundary.
  for (int offset = 1019; offset <= 1024; ++offset) {
    std::string input = std::string(static_cast<std::size_t>(offset), ' ') + "123.25 2 3 4 5\n";
    expectValues(readStatements(Medium::File, false, input, 5, 1), {123.25f, 2, 3, 4, 5},
                 "offset " + std::to_string(offset));
  }
}

// A value's characters are taken from the block in runs, up to a special
// byte, the end of the block or a full value. Read in blocks of one byte
// there is no run and every byte is taken alone: each input must give the
// same values, or end the run with the same report, in blocks of every size.
TEST(TableRows, ValuesReadInRunsAgreeWithValuesReadByteByByte) {
  const std::string longValue = std::string(258, '0') + "1";
  const std::string tooLong = std::string(259, '0') + "1";
  const std::string inputs[] = {
      "1 2 3 4 5\n",
      "1.25,-2.5e3,  +.5 ,7/\n",
      "12345678901234567890 0.000001 1e-45 3.4e38 16\n",
      "3*2.5 2*\n",
      "2#101*1 -1*4\n",
      "'ab' 1 2 3 4\n",
      "(1) 2 3 4 5\n",
      "1\r2 3\n4 5 6 7 8\n",
      "1 2\n\n3 4 5\n",
      longValue + " 2 3 4 5\n",
      tooLong + " 2 3 4 5\n",
      "1 2 3 4 5x\n",
      "1 2 3 4 1e99\n",
      "1*2*3 4 5\n",
      "1 2 3",
      "1 2 3 4 5",
      "abc 1 2 3 4\n",
      std::string("1 2 \x1a 4 5\n"),
  };
  auto readInBlocksOf = [](int readSize, const std::string& input) {
    InputFixture fixture(Medium::File, input);
    static char block[recio::kFileReadSize];
    recio::RecordSource source(fixture.fd(), "fc_tab12.dat", nullptr, block, readSize);
    Reading reading;
    reading.values.assign(10, kUntouched);
    recio::ListReader reader;
    reading.outcome = testsupport::runCapturingEnd([&] {
      for (std::size_t s = 0; s < 2; ++s) {
        reader.beginRead(source);
        for (std::size_t i = 0; i < 5; ++i) reader.readReal(reading.values[s * 5 + i]);
        reader.endRead();
      }
    });
    return reading;
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE("«" + input + "»");
    const Reading byteByByte = readInBlocksOf(1, input);
    for (int readSize : {2, 3, 7, 100, recio::kFileReadSize}) {
      SCOPED_TRACE("blocks of " + std::to_string(readSize));
      const Reading inRuns = readInBlocksOf(readSize, input);
      EXPECT_EQ(inRuns.outcome.ended, byteByByte.outcome.ended);
      EXPECT_EQ(inRuns.outcome.stderrBytes, byteByByte.outcome.stderrBytes);
      ASSERT_EQ(inRuns.values.size(), byteByByte.values.size());
      for (std::size_t i = 0; i < inRuns.values.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(inRuns.values[i]), std::bit_cast<std::uint32_t>(byteByByte.values[i]))
            << "item " << i;
      }
    }
  }
}

TEST(TableRows, FailuresNameTheTableFile) {
  const struct {
    const char* name;
    std::string input;
    int statements;
    int number;
  } cases[] = {
      {"file ends after the third value", "1 2 3 4 5\n6 7 8", 2, 6501},
      {"no rows", "", 1, 6501},
      {"invalid value", "1 2 x 4 5\n", 1, 6103},
      {"quoted value", "1 2 '3' 4 5\n", 1, 6504},
      {"out of range", "1 2 3 4 1e39\n", 1, 6104},
      {"second repeat count", "2*3*4\n", 1, 6503},
      {"Ctrl+Z is an ordinary byte here", "1 2 3 4 \x1A\n", 1, 6103},
  };
  for (const auto& c : cases) {
    expectEnded(readStatements(Medium::File, false, c.input, 5, c.statements), c.number, "fc_tab12.dat", c.name);
  }
}

struct ConversionCase {
  const char* text;
  float value;
};

TEST(RealConversion, EdgesOfTheRange) {
  const ConversionCase cases[] = {
      {"3.4028234e38", FLT_MAX},
      {"-3.4028234e38", -FLT_MAX},
      {"3.402823466385289e38", FLT_MAX},  // the last double that is in range
      {"1e-50", 0.0f},
      {"-1e-50", -0.0f},
      {"1.0e-45", std::bit_cast<float>(0x00000001u)},
      {"-1.0e-45", std::bit_cast<float>(0x80000001u)},
      {"1.17549435e-38", FLT_MIN},
      // Only the first 24 significant digits count; the rest still scale.
      {"123456789012345678901234567890", 1.23456789012345678901234e29f},
      {"0.000000000000000000000000000000000001", 1e-36f},
      // 1 + 2^-24 exactly: halfway between two floats, to even.
      {"1.000000059604644775390625", 1.0f},
      // 1 + 3 * 2^-24: halfway, to even upwards.
      {"1.000000178813934326171875", 1.0000002384185791015625f},
      // Just above halfway, but beyond the 24th digit: cut to exactly halfway.
      {"1.0000000596046447753906250001", 1.0f},
      // Above halfway within 24 digits, but the nearest double is the halfway
      // value itself: the rounding through double gives the even float, where
      // a direct rounding to float would give 1 + 2^-23.
      {"1.00000005960464477539063", 1.0f},
      // Far enough above halfway for the double to be above it too.
      {"1.0000000596046449", 1.00000011920928955078125f},
  };
  for (const ConversionCase& c : cases) {
    expectValues(readStatements(Medium::File, true, std::string(c.text) + "\n", 1, 1), {c.value}, c.text);
  }
  expectEnded(readStatements(Medium::File, true, "3.402823466385290e38\n", 1, 1), 6104, "CON", "bound");
  expectEnded(readStatements(Medium::File, true, "1.8e308\n", 1, 1), 6102, "CON", "double range");
}

// Header lines: one fixed-width read of 72 characters each.
TEST(TextField, PaddingCuttingAndEnd) {
  std::string longLine(100, 'L');
  std::string input = "short\n" + longLine + "\n\nA\tB\x1A" + std::string("\0", 1) + "\xff\r rest\nlast";
  InputFixture fixture(Medium::File, input);
  static char block[recio::kFileReadSize];
  recio::RecordSource source(fixture.fd(), "fc_tab12.dat", nullptr, block, recio::kFileReadSize);
  char field[recio::kTextFieldWidth];
  auto text = [&] { return std::string(field, sizeof field); };
  std::vector<std::string> fields;
  auto outcome = testsupport::runCapturingEnd([&] {
    for (int i = 0; i < 6; ++i) {
      recio::readTextField(source, field);
      fields.push_back(text());
    }
  });
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0], "short" + std::string(67, ' '));
  EXPECT_EQ(fields[1], std::string(72, 'L'));
  EXPECT_EQ(fields[2], std::string(72, ' '));
  EXPECT_EQ(fields[3], std::string("A\tB\x1A", 4) + std::string("\0", 1) + "\xff" + std::string(66, ' '));
  EXPECT_EQ(fields[4], "last" + std::string(68, ' '));
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.stderrBytes, testsupport::readReport(6501, "fc_tab12.dat"));
}

TEST(TextField, CrOnlyLineEndsMakeOneRecord) {
  InputFixture fixture(Medium::File, "line 1\rline 2\rline 3\r");
  static char block[recio::kFileReadSize];
  recio::RecordSource source(fixture.fd(), "fc_tab12.dat", nullptr, block, recio::kFileReadSize);
  char field[recio::kTextFieldWidth];
  int reads = 0;
  auto outcome = testsupport::runCapturingEnd([&] {
    for (;;) {
      recio::readTextField(source, field);
      ++reads;
    }
  });
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(std::string(field, 6), "line 1");
  EXPECT_EQ(outcome.stderrBytes, testsupport::readReport(6501, "fc_tab12.dat"));
}

}  // namespace
