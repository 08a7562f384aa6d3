// A source over a text in memory reads as a file's source reads a file of
// the same bytes, and every condition of a read (the source's or its
// reader's) goes to the source's failure handler, which by default ends the
// run with the report.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_unit.h"
#include "input_fixture.h"
#include "list_reader.h"
#include "run_end_trap.h"

namespace {

using readertest::InputFixture;
using readertest::Medium;

// Every value slot starts at this value, so a slot that still holds it shows the reading stopped
// before that item; file and text must leave the same slots untouched.
constexpr float kUntouched = -777.0f;

// Two header fields, then two statements of five values: how the
// calculator reads its table.
struct TableReading {
  // Each field is kept at its full kTextFieldWidth bytes, padding included, because emplace_back
  // is given sizeof field rather than the text's own length.
  std::vector<std::string> fields;
  std::vector<float> values = std::vector<float>(10, kUntouched);
  // Holds whether the run ended, with its status and standard error bytes, so the report a source
  // produces is compared along with the values.
  testsupport::Outcome outcome;
};

TableReading readAsTable(recio::RecordSource& source) {
  TableReading reading;
  recio::ListReader reader;
  // The reads run inside runCapturingEnd, and reading is captured by reference, so the fields and
  // values stored before a condition ends the run are still there to compare.
  reading.outcome = testsupport::runCapturingEnd([&] {
    char field[recio::kTextFieldWidth];
    for (int i = 0; i < 2; ++i) {
      recio::readTextField(source, field);
      reading.fields.emplace_back(field, sizeof field);
    }
    for (std::size_t s = 0; s < 2; ++s) {
      reader.beginRead(source);
      // Statement s fills slots s*5 to s*5+4; for example, the fourth value of the second
      // statement lands in values[8].
      for (std::size_t i = 0; i < 5; ++i) reader.readReal(reading.values[s * 5 + i]);
      reader.endRead();
    }
  });
  return reading;
}

TEST(TextSource, ReadsAsAFileOfTheSameBytes) {
  // The 100-byte second header line is longer than the 1- and 7-byte reads, so one field is
  // assembled across many refills.
  const std::string header = "first header line\n" + std::string(100, 'h') + "\n";
  const std::string inputs[] = {
      header + "1 2 3 4 5\n6 7 8 9 10\n",
      header + "1,2,3,4,5\n6,7,8,9,10",
      header + "1 2 3 4 5 6\n7 8 9 10 11 12\n",
      header + "1 2\r\n3 4 5\r\n\r\n6 7 8 9 10\r\n",
      header + "2*1.5 3*2\n,,,,1\n",
      header + "1 2 3 4 5\n6 7 8",
      header + "1 2 x 4 5\n",
      header + "1 2 '3' 4 5\n",
      header + "1 2 3 4 1e39\n",
      header + std::string(300, '7') + " 2 3 4 5\n",
      header + "1 2 3 4 5\n6 7 8 9 10/\n",
      "one line\r only",
      "",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE("«" + input.substr(0, 160) + "»");
    // Blocks of 1 and 7 bytes put the block boundaries at different places inside values and line
    // ends. Both sources get the same size, so their refills match.
    for (int readSize : {1, 7, recio::kFileReadSize}) {
      SCOPED_TRACE("blocks of " + std::to_string(readSize));
      static char fileBlock[recio::kFileReadSize];
      static char textBlock[recio::kFileReadSize];
      InputFixture fixture(Medium::File, input);
      recio::RecordSource file(fixture.fd(), "fc_tab12.dat", nullptr, fileBlock, readSize);
      // The text source is given the file's unit name, so any report naming the unit must be
      // byte-identical between the two.
      recio::RecordSource text = recio::RecordSource::forText(input, "fc_tab12.dat", textBlock, readSize);
      const TableReading fromFile = readAsTable(file);
      const TableReading fromText = readAsTable(text);
      EXPECT_EQ(fromText.outcome.ended, fromFile.outcome.ended);
      EXPECT_EQ(fromText.outcome.stderrBytes, fromFile.outcome.stderrBytes);
      EXPECT_EQ(fromText.fields, fromFile.fields);
      for (std::size_t i = 0; i < fromFile.values.size(); ++i) {
        // Comparing bit patterns makes 0 and -0 differ and lets two identical NaNs match, which a
        // float EXPECT_EQ would not do.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fromText.values[i]), std::bit_cast<std::uint32_t>(fromFile.values[i]))
            << "item " << i;
      }
    }
  }
}

// What nextByte has returned of the text, whatever the reads have buffered.
TEST(TextSource, TextTakenIsWhatWasReturned) {
  const std::string input = "header\n1 2 3\n";
  static char block[recio::kFileReadSize];
  recio::RecordSource source = recio::RecordSource::forText(input, "t", block, recio::kFileReadSize);
  EXPECT_EQ(source.textTaken(), "");
  char field[recio::kTextFieldWidth];
  recio::readTextField(source, field);
  EXPECT_EQ(source.textTaken(), "header\n");
  recio::ListReader reader;
  reader.beginRead(source);
  float value = kUntouched;
  reader.readReal(value);
  // Only "1 " is taken after one readReal, though the whole line may already be buffered; endRead
  // then takes the rest of the record up to its newline.
  EXPECT_EQ(source.textTaken(), "header\n1 ");
  reader.endRead();
  EXPECT_EQ(source.textTaken(), input);
}

// What a handler that does not end the run receives.
struct Handed {
  recio::ErrorCondition condition;
  std::string unit;
};

// Throwing carries the condition out past the reader, so this handler never returns to it. The
// unit name is copied so the test can check it after the catch.
void throwHanded(const recio::RecordSource& source, recio::ErrorCondition condition) {
  throw Handed{condition, std::string(source.name())};
}

// This handler returns to the reader; the last test shows the condition then reaches the default
// report.
void returnAnyway(const recio::RecordSource&, recio::ErrorCondition) {}

struct HandlerCase {
  const char* input;
  recio::ErrorCondition condition;
};

TEST(FailureHandler, TakesEveryConditionInsteadOfTheReport) {
  // Each input fails at a different point of the five reads: for example, "1 2 3" runs out of
  // input at the fourth value.
  const HandlerCase cases[] = {
      {"1 2 3", recio::ErrorCondition::EndOfFile},
      {"1 x 3 4 5\n", recio::ErrorCondition::InvalidRealText},
      {"1 '2' 3 4 5\n", recio::ErrorCondition::NotARealValue},
      {"1 2 3 4 1e39\n", recio::ErrorCondition::RealOutOfRange},
      {"1 2 3 4 1e400\n", recio::ErrorCondition::RealTextOverflow},
      {"2*3*4\n", recio::ErrorCondition::SecondRepeatCount},
      {"0*5\n", recio::ErrorCondition::ZeroRepeatCount},
      {"x*5\n", recio::ErrorCondition::InvalidRepeatCount},
  };
  for (const HandlerCase& c : cases) {
    // A file and a pipe are both used, so the condition must not depend on the kind of descriptor
    // behind the source.
    for (Medium medium : {Medium::File, Medium::Pipe}) {
      SCOPED_TRACE(std::string("«") + c.input + (medium == Medium::File ? "» file" : "» pipe"));
      InputFixture fixture(medium, c.input);
      static char block[recio::kFileReadSize];
      recio::RecordSource source(fixture.fd(), "table.dat", nullptr, block, recio::kFileReadSize);
      source.setFailureHandler(throwHanded);
      recio::ListReader reader;
      std::vector<float> values(5, kUntouched);
      std::optional<Handed> handed;
      // The catch sits inside the captured run, so a run that did not end and an empty standard
      // error show that the throw replaced the report.
      const testsupport::Outcome outcome = testsupport::runCapturingEnd([&] {
        try {
          reader.beginRead(source);
          for (float& value : values) reader.readReal(value);
          reader.endRead();
        } catch (const Handed& h) {
          handed = h;
        }
      });
      EXPECT_FALSE(outcome.ended);
      EXPECT_EQ(outcome.stderrBytes, "");
      ASSERT_TRUE(handed.has_value());
      EXPECT_EQ(handed->condition, c.condition);
      EXPECT_EQ(handed->unit, "table.dat");
    }
  }
}

// A handler must not return to the reader; one that does leaves the
// condition to the default, which ends the run with its report.
TEST(FailureHandler, AHandlerThatReturnsLeavesTheReport) {
  const std::string input = "1 x 3 4 5\n";
  static char block[recio::kFileReadSize];
  recio::RecordSource source = recio::RecordSource::forText(input, "table.dat", block, recio::kFileReadSize);
  source.setFailureHandler(returnAnyway);
  recio::ListReader reader;
  float value = kUntouched;
  const testsupport::Outcome outcome = testsupport::runCapturingEnd([&] {
    reader.beginRead(source);
    // The second read meets "x" and the handler returns, so the loop never gets past it; the run
    // ends there instead.
    for (int i = 0; i < 5; ++i) reader.readReal(value);
  });
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.stderrBytes, testsupport::readReport(6103, "table.dat"));
}

}  // namespace
