// The bytes of a run-time error report, built without writing them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime_error.h"

namespace {

using recio::kMaxReportLength;
using recio::RuntimeError;
using recio::StatementKind;

// The report in a heap block of exactly kMaxReportLength bytes, so that a
// write past it is caught by the address sanitizer.
std::string format(const RuntimeError& error) {
  auto block = std::make_unique<char[][kMaxReportLength]>(1);
  int length = recio::formatRuntimeError(error, block[0]);
  EXPECT_GE(length, 0);
  EXPECT_LE(length, kMaxReportLength);
  if (length < 0 || length > kMaxReportLength) return {};
  return std::string(block[0], static_cast<std::size_t>(length));
}

TEST(RuntimeErrorFormatTest, EachStatementKind) {
  struct Case {
    RuntimeError error;
    std::string bytes;
  };
  const Case cases[] = {
      {{6416, 'F', StatementKind::Open, "fc_tab12.dat", "no such file"},
       "\r\nrun-time error F6416: OPEN(fc_tab12.dat)\r\n- no such file\r\n"},
      {{6416, 'F', StatementKind::Open, "fc_tab12.dat", ""},
       "\r\nrun-time error F6416: OPEN(fc_tab12.dat)\r\n\r\n"},
      {{6501, 'F', StatementKind::Read, "CON", "end of input"},
       "\r\nrun-time error F6501: READ(CON)\r\n- end of input\r\n"},
      {{6501, 'F', StatementKind::Read, "CON", ""},
       "\r\nrun-time error F6501: READ(CON)\r\n\r\n"},
      {{6422, 'F', StatementKind::Write, "CON", "device full"},
       "\r\nrun-time error F6422: WRITE(CON)\r\n- device full\r\n"},
      {{6422, 'F', StatementKind::Write, "CON", ""},
       "\r\nrun-time error F6422: WRITE(CON)\r\n\r\n"},
      {{6201, 'M', StatementKind::Math, "", "sqrt: DOMAIN error"},
       "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n"},
      {{6103, 'M', StatementKind::Math, "", "floating-point error: divide by zero"},
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n"},
      {{6101, 'M', StatementKind::Math, "", ""}, "\r\nrun-time error M6101: MATH\r\n- \r\n"},
      {{6700, 'F', StatementKind::None, "", "out of memory"},
       "\r\nrun-time error F6700\r\n- out of memory\r\n"},
      {{6700, 'F', StatementKind::None, "", ""}, "\r\nrun-time error F6700\r\n- \r\n"},
      // Only Open, Read and Write name a unit.
      {{6201, 'M', StatementKind::Math, "CON", "m"}, "\r\nrun-time error M6201: MATH\r\n- m\r\n"},
      {{6700, 'F', StatementKind::None, "CON", "m"}, "\r\nrun-time error F6700\r\n- m\r\n"},
      // The number as it is: no sign, no leading zeros.
      {{42, 'F', StatementKind::None, "", "m"}, "\r\nrun-time error F42\r\n- m\r\n"},
      {{0, 'F', StatementKind::None, "", "m"}, "\r\nrun-time error F0\r\n- m\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(format(c.error), c.bytes);
  }
}

// A unit name or message too long for the buffer: the report is cut at
// kMaxReportLength bytes and what is kept is its exact beginning.
TEST(RuntimeErrorFormatTest, LongFieldsAreCutAtTheBufferSize) {
  struct Case {
    const char* name;
    std::size_t unitLength;
    std::size_t messageLength;
  };
  // "\r\nrun-time error F6500: READ(" and ")\r\n- " frame the unit: 29 + 5 bytes,
  // and the message is followed by CR LF.
  const Case cases[] = {
      {"fits exactly", 100, kMaxReportLength - 29 - 100 - 5 - 2},
      {"one byte too long", 100, kMaxReportLength - 29 - 100 - 5 - 1},
      {"long message", 3, 2000},
      {"long unit name", 2000, 10},
      {"both long", 600, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string unit(c.unitLength, 'u');
    const std::string message(c.messageLength, 'm');
    const std::string full =
        "\r\nrun-time error F6500: READ(" + unit + ")\r\n- " + message + "\r\n";
    const std::string report =
        format(RuntimeError{6500, 'F', StatementKind::Read, unit, message});
    EXPECT_EQ(report, full.substr(0, static_cast<std::size_t>(kMaxReportLength)));
  }
}

}  // namespace
