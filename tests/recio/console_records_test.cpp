// The bytes that each kind of console output statement puts on standard
// output: the carriage control of a record, list-directed records and the
// formatted prompt.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console_writer.h"
#include "write_log.h"

namespace {

using recio::ConsoleWriter;
using recio::FormatElement;
using recio::OutputItem;
using testsupport::WriteLog;
using Writes = std::vector<std::string>;

constexpr const char* kCrLf = "\r\n";

// n characters that show where a long item was cut.
std::string pattern(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

class ConsoleRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { writer.connect(log.fd(), false); }
  WriteLog log;
  ConsoleWriter writer;
};

// One row per carriage-control character and state of the line: the control
// bytes come in one write, the characters after the first in another, and a
// write of no bytes is never made.
TEST_F(ConsoleRecordsTest, EmitRecordWritesControlBytesThenCharacters) {
  struct Case {
    std::string record;
    bool lineOpen;
    bool continueLine;
    Writes writes;
  };
  const Case cases[] = {
      {" ab", false, false, {"ab"}},
      {" ab", true, false, {"\r\n", "ab"}},
      {"xab", false, false, {"ab"}},
      {"xab", true, false, {"\r\n", "ab"}},
      {"2ab", true, false, {"\r\n", "ab"}},
      {"-ab", false, false, {"ab"}},
      {"0ab", false, false, {"\r\n", "ab"}},
      {"0ab", true, false, {"\r\n\r\n", "ab"}},
      {"1ab", false, false, {"\r\n\f\r \r", "ab"}},
      {"1ab", true, false, {"\r\n\f\r \r", "ab"}},
      {"+ab", false, false, {"\r", "ab"}},
      {"+ab", true, false, {"\r", "ab"}},
      // A held line is continued verbatim, control character included.
      {" ab", false, true, {" ab"}},
      {" ab", true, true, {" ab"}},
      {"0ab", true, true, {"0ab"}},
      {"1ab", false, true, {"1ab"}},
      {"+ab", true, true, {"+ab"}},
      {" ", true, true, {" "}},
      // A record of its control character alone.
      {" ", false, false, {}},
      {" ", true, false, {"\r\n"}},
      {"0", false, false, {"\r\n"}},
      {"1", true, false, {"\r\n\f\r \r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.record << "\" lineOpen=" << c.lineOpen
                                    << " continueLine=" << c.continueLine);
    writer.connect(log.fd(), false);
    recio::ConsoleUnit& unit = writer.outputUnit();
    unit.lineOpen = c.lineOpen;
    unit.continueLine = c.continueLine;
    writer.emitRecord(unit, c.record.data(), static_cast<int>(c.record.size()));
    EXPECT_EQ(log.takeWrites(), c.writes);
    EXPECT_TRUE(unit.lineOpen);
    EXPECT_FALSE(unit.continueLine);
  }
}

// Statements that make one record: the leading blank is the control
// character, so only the items' characters appear, in one write; a second
// statement pays the first one's line end in front of its own.
TEST_F(ConsoleRecordsTest, WriteListBuildsOneRecord) {
  struct Case {
    const char* name;
    std::vector<OutputItem> items;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty list", {}, ""},
      {"empty item", {OutputItem::character("")}, ""},
      {"one item", {OutputItem::character("abc")}, "abc"},
      {"trailing blanks kept", {OutputItem::character("ab  ")}, "ab  "},
      {"leading blank of the item printed", {OutputItem::character(" x")}, " x"},
      {"items joined with nothing between",
       {OutputItem::character("    Estimation of sensitivity of experiment"),
        OutputItem::character(" in accordance")},
       "    Estimation of sensitivity of experiment in accordance"},
      {"number alone", {OutputItem::real(1.0f)}, blanks(7) + "1.000000"},
      {"widest number alone", {OutputItem::real(-1234567.0f)}, "-1234567.000000"},
      {"number after text", {OutputItem::character("with 68.27% "), OutputItem::real(1.29f)},
       "with 68.27% " + blanks(7) + "1.290000"},
      {"text after number", {OutputItem::real(2.5f), OutputItem::character("x")},
       blanks(7) + "2.500000x"},
      {"separator blank between numbers", {OutputItem::real(1.0f), OutputItem::real(2.0f)},
       blanks(7) + "1.000000" + blanks(8) + "2.000000"},
      {"three numbers",
       {OutputItem::real(1.0f), OutputItem::real(16.0f), OutputItem::real(0.5f)},
       blanks(7) + "1.000000" + blanks(7) + "16.000000" + blanks(4) + "5.000000E-01"},
      {"widest numbers side by side",
       {OutputItem::real(-1234567.0f), OutputItem::real(-1234567.0f)},
       "-1234567.000000 -1234567.000000"},
      {"text between numbers clears the separator",
       {OutputItem::real(1.0f), OutputItem::character("|"), OutputItem::real(2.0f)},
       blanks(7) + "1.000000|" + blanks(7) + "2.000000"},
      {"exponential numbers",
       {OutputItem::real(0.5f), OutputItem::real(-1.2345678e-4f)},
       blanks(3) + "5.000000E-01" + blanks(3) + "-1.234568E-04"},
      {"empty item before a number", {OutputItem::character(""), OutputItem::real(1.0f)},
       blanks(7) + "1.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.connect(log.fd(), false);
    Writes expected;
    if (!c.bytes.empty()) expected.push_back(c.bytes);
    writer.writeList(c.items);
    EXPECT_EQ(log.takeWrites(), expected);
    EXPECT_TRUE(writer.outputUnit().lineOpen);
    EXPECT_FALSE(writer.outputUnit().continueLine);
    expected.insert(expected.begin(), "\r\n");
    writer.writeList(c.items);
    EXPECT_EQ(log.takeWrites(), expected);
  }
}

// An item fits when its width is less than the columns left (79 in a new
// record). A character item that does not fit fills the record, which is
// emitted, and goes on in a new record that again begins with a blank.
TEST_F(ConsoleRecordsTest, WriteListSplitsItemsAtTheRecordWidth) {
  // Items are views, so their characters live in one string for the test.
  const std::string storage = pattern(200);
  const std::string_view p = storage;
  auto chars = [&](std::size_t from, std::size_t n) { return std::string(p.substr(from, n)); };
  struct Case {
    const char* name;
    std::vector<OutputItem> items;
    std::string bytes;
  };
  const Case cases[] = {
      {"78 characters fit", {OutputItem::character(p.substr(0, 78))}, pattern(78)},
      {"79 characters fill the record",
       {OutputItem::character(p.substr(0, 79)), OutputItem::character("z")},
       pattern(79) + kCrLf + "z"},
      {"an empty item after a filled record",
       {OutputItem::character(p.substr(0, 79)), OutputItem::character("")},
       pattern(79) + kCrLf},
      {"100 characters", {OutputItem::character(p.substr(0, 100))},
       chars(0, 79) + kCrLf + chars(79, 21)},
      {"200 characters", {OutputItem::character(p)},
       chars(0, 79) + kCrLf + chars(79, 79) + kCrLf + chars(158, 42)},
      {"second item cut at the columns left",
       {OutputItem::character(p.substr(0, 40)), OutputItem::character(p.substr(0, 50))},
       pattern(40) + chars(0, 39) + kCrLf + chars(39, 11)},
      {"the next item follows the rest",
       {OutputItem::character(p.substr(0, 100)), OutputItem::character("YZ")},
       chars(0, 79) + kCrLf + chars(79, 21) + "YZ"},
      {"a number fits in 16 columns left",
       {OutputItem::character(p.substr(0, 63)), OutputItem::real(1.0f)},
       pattern(63) + blanks(7) + "1.000000"},
      {"four numbers fit",
       {OutputItem::real(1.0f), OutputItem::real(2.0f), OutputItem::real(3.0f),
        OutputItem::real(4.0f)},
       blanks(7) + "1.000000" + blanks(8) + "2.000000" + blanks(8) + "3.000000" + blanks(8) +
           "4.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.connect(log.fd(), false);
    writer.writeList(c.items);
    EXPECT_EQ(log.takeBytes(), c.bytes);
  }
}

// A number that does not fit ends the record and goes into a new one; how it
// is laid out there is free, so only its text is checked.
TEST_F(ConsoleRecordsTest, WriteListMovesANumberThatDoesNotFitToANewRecord) {
  const std::string storage = pattern(64);
  const std::string_view p = storage;
  const std::string four = blanks(7) + "1.000000" + blanks(8) + "2.000000" + blanks(8) +
                           "3.000000" + blanks(8) + "4.000000";
  struct Case {
    const char* name;
    std::vector<OutputItem> items;
    std::string firstRecord;
    std::string number;
  };
  const Case cases[] = {
      {"15 columns left", {OutputItem::character(p.substr(0, 64)), OutputItem::real(1.0f)},
       pattern(64), "1.000000"},
      {"fifth number",
       {OutputItem::real(1.0f), OutputItem::real(2.0f), OutputItem::real(3.0f),
        OutputItem::real(4.0f), OutputItem::real(-5.5f)},
       four, "-5.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.connect(log.fd(), false);
    writer.writeList(c.items);
    std::string bytes = log.takeBytes();
    std::string head = c.firstRecord + kCrLf;
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    std::string rest = bytes.substr(head.size());
    std::size_t start = rest.find_first_not_of(' ');
    ASSERT_NE(start, std::string::npos) << rest;
    EXPECT_EQ(rest.substr(start), c.number);
    EXPECT_LE(rest.size(), 15u);
  }
}

// The statements of the result records, built straight into the record
// when the text fits: every write and the unit's state afterwards are
// writeList's for the same items, for texts around both widths that decide
// the record's layout, numbers of every field width and form, and every
// state of the line.
TEST_F(ConsoleRecordsTest, TextStatementsWriteWhatWriteListWrites) {
  const std::string storage = pattern(100);
  const std::string_view p = storage;
  const float values[] = {1.0f,          -1.0f,        1.29f,          12.5f,      -123.456f,
                          1234567.0f,    -1234567.0f,  9999999.0f,     9999999.5f, 0.0f,
                          -0.0f,         0.5f,         -1.2345678e-4f, 1.0e-45f,   FLT_MAX,
                          -FLT_MAX,      INFINITY,     -INFINITY,      NAN,        -NAN};
  WriteLog reference;
  ConsoleWriter listWriter;
  for (std::size_t length = 0; length <= p.size(); ++length) {
    const std::string_view text = p.substr(0, length);
    for (int state = 0; state < 4; ++state) {
      const bool lineOpen = (state & 1) != 0;
      const bool continueLine = (state & 2) != 0;
      auto start = [&](ConsoleWriter& w, int fd) {
        w.connect(fd, false);
        w.outputUnit().lineOpen = lineOpen;
        w.outputUnit().continueLine = continueLine;
      };
      auto expectSameUnits = [&] {
        EXPECT_EQ(writer.outputUnit().lineOpen, listWriter.outputUnit().lineOpen);
        EXPECT_EQ(writer.outputUnit().continueLine, listWriter.outputUnit().continueLine);
        EXPECT_EQ(writer.outputUnit().recordLength, listWriter.outputUnit().recordLength);
      };
      SCOPED_TRACE(testing::Message() << "text of " << length << " lineOpen=" << lineOpen
                                      << " continueLine=" << continueLine);
      start(writer, log.fd());
      start(listWriter, reference.fd());
      writer.writeListText(text);
      listWriter.writeList({OutputItem::character(text)});
      ASSERT_EQ(log.takeWrites(), reference.takeWrites());
      expectSameUnits();
      for (float value : values) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        start(writer, log.fd());
        start(listWriter, reference.fd());
        writer.writeListTextAndReal(text, value);
        listWriter.writeList({OutputItem::character(text), OutputItem::real(value)});
        ASSERT_EQ(log.takeWrites(), reference.takeWrites());
        expectSameUnits();
      }
    }
  }
}

// The five banner records of a fresh run: nothing in front of the first,
// then each record's line end paid in front of the next.
TEST_F(ConsoleRecordsTest, BannerRecords) {
  const std::string attribution = blanks(22) + "J. Doe, 2000.";
  ASSERT_EQ(attribution.size(), 35u);
  writer.writeList({OutputItem::character("  ")});
  writer.writeList({OutputItem::character("    Estimation of sensitivity of experiment"),
                    OutputItem::character(" in accordance")});
  writer.writeList({OutputItem::character("    with the Feldman-Cousins procedure"),
                    OutputItem::character(" (PRD 57(1998)3873)")});
  writer.writeList({OutputItem::character("           for given background and no true signal")});
  writer.writeList({OutputItem::character(attribution)});
  const Writes expected = {
      "  ",
      "\r\n",
      "    Estimation of sensitivity of experiment in accordance",
      "\r\n",
      "    with the Feldman-Cousins procedure (PRD 57(1998)3873)",
      "\r\n",
      "           for given background and no true signal",
      "\r\n",
      attribution,
  };
  EXPECT_EQ(log.takeWrites(), expected);
  EXPECT_TRUE(writer.outputUnit().lineOpen);
}

// Formatted statements by the state of the line before them. The first
// character that the format writes into a record is its control character.
TEST_F(ConsoleRecordsTest, WriteFormatted) {
  const std::vector<FormatElement> prompt = {
      FormatElement::recordEnd(), FormatElement::literal(" background : "), FormatElement::hold()};
  struct Case {
    const char* name;
    std::vector<FormatElement> format;
    bool lineOpen;
    bool continueLine;
    Writes writes;
    bool continueLineAfter;
  };
  const Case cases[] = {
      {"prompt on a fresh unit", prompt, false, false, {"\r\n", "background : "}, true},
      {"prompt after a record", prompt, true, false, {"\r\n", "\r\n", "background : "}, true},
      {"prompt after a held line", prompt, true, true, {" ", "\r\n", "background : "}, true},
      {"held literal", {FormatElement::literal(" ab"), FormatElement::hold()}, false, false,
       {"ab"}, true},
      {"hold before the literal", {FormatElement::hold(), FormatElement::literal(" ab")}, true,
       false, {"\r\n", "ab"}, true},
      {"literal without hold", {FormatElement::literal(" ab")}, true, false, {"\r\n", "ab"},
       false},
      {"literals appended", {FormatElement::literal(" a"), FormatElement::literal("b")}, false,
       false, {"ab"}, false},
      {"no leading blank added", {FormatElement::literal("0ab")}, false, false,
       {"\r\n", "ab"}, false},
      {"empty format is one blank record", {}, false, false, {}, false},
      {"two record ends make three records",
       {FormatElement::recordEnd(), FormatElement::recordEnd()}, false, false,
       {"\r\n", "\r\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.connect(log.fd(), false);
    writer.outputUnit().lineOpen = c.lineOpen;
    writer.outputUnit().continueLine = c.continueLine;
    writer.writeFormatted(c.format);
    EXPECT_EQ(log.takeWrites(), c.writes);
    EXPECT_TRUE(writer.outputUnit().lineOpen);
    EXPECT_EQ(writer.outputUnit().continueLine, c.continueLineAfter);
  }
}

// A formatted record longer than the 132-character buffer: the full buffer
// is emitted as a record when one more character comes, and the rest goes on
// as a continuation of its line, written whole, its first character included.
TEST_F(ConsoleRecordsTest, WriteFormattedContinuesARecordLongerThanTheBuffer) {
  const std::string storage = " " + pattern(299);
  const std::string_view p = storage;
  auto chars = [&](std::size_t from, std::size_t n) { return std::string(p.substr(from, n)); };
  struct Case {
    const char* name;
    std::vector<FormatElement> format;
    bool lineOpen;
    Writes writes;
    bool continueLineAfter;
  };
  const Case cases[] = {
      {"131 characters", {FormatElement::literal(p.substr(0, 131))}, false, {chars(1, 130)}, false},
      {"132 characters fill the buffer", {FormatElement::literal(p.substr(0, 132))}, false, {chars(1, 131)},
       false},
      {"133 characters", {FormatElement::literal(p.substr(0, 133))}, false, {chars(1, 131), chars(132, 1)},
       false},
      {"two full buffers", {FormatElement::literal(p.substr(0, 264))}, false, {chars(1, 131), chars(132, 132)},
       false},
      {"two full buffers and one more", {FormatElement::literal(p.substr(0, 265))}, true,
       {kCrLf, chars(1, 131), chars(132, 132), chars(264, 1)}, false},
      {"pieces of two literals", {FormatElement::literal(p.substr(0, 100)), FormatElement::literal(p.substr(100, 50))},
       false, {chars(1, 131), chars(132, 18)}, false},
      {"after a record end, held", {FormatElement::recordEnd(), FormatElement::literal(p.substr(0, 200)),
                                    FormatElement::hold()},
       true, {kCrLf, kCrLf, chars(1, 131), chars(132, 68)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writer.connect(log.fd(), false);
    writer.outputUnit().lineOpen = c.lineOpen;
    writer.writeFormatted(c.format);
    EXPECT_EQ(log.takeWrites(), c.writes);
    EXPECT_TRUE(writer.outputUnit().lineOpen);
    EXPECT_EQ(writer.outputUnit().continueLine, c.continueLineAfter);
  }
}

}  // namespace
