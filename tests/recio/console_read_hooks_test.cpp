// The hooks that a console read and the exit processing call, and the bytes
// of a whole dialogue turn with one shared console unit and with two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_writer.h"
#include "write_log.h"

namespace {

using recio::ConsoleWriter;
using recio::FormatElement;
using recio::OutputItem;
using testsupport::WriteLog;

const std::vector<FormatElement> kPrompt = {
    FormatElement::recordEnd(), FormatElement::literal(" background : "), FormatElement::hold()};

// The owed line end is paid before a read only when the line is not held;
// the hold is cleared either way and lineOpen is left alone. With two units
// the output unit does not change.
TEST(ConsoleReadHooksTest, BeforeConsoleRead) {
  struct Case {
    bool shared;
    bool lineOpen;
    bool continueLine;
    std::string bytes;
  };
  const Case cases[] = {
      {true, false, false, ""},   {true, false, true, ""},   {true, true, false, "\r\n"},
      {true, true, true, ""},     {false, false, false, ""}, {false, false, true, ""},
      {false, true, false, "\r\n"}, {false, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shared=" << c.shared << " lineOpen=" << c.lineOpen
                                    << " continueLine=" << c.continueLine);
    WriteLog log;
    ConsoleWriter writer;
    writer.connect(log.fd(), c.shared);
    if (!c.shared) {
      writer.outputUnit().lineOpen = true;
      writer.outputUnit().continueLine = true;
    }
    writer.inputUnit().lineOpen = c.lineOpen;
    writer.inputUnit().continueLine = c.continueLine;
    writer.beforeConsoleRead();
    EXPECT_EQ(log.takeBytes(), c.bytes);
    EXPECT_EQ(writer.inputUnit().lineOpen, c.lineOpen);
    EXPECT_FALSE(writer.inputUnit().continueLine);
    if (!c.shared) {
      EXPECT_TRUE(writer.outputUnit().lineOpen);
      EXPECT_TRUE(writer.outputUnit().continueLine);
    }
  }
}

// After the prompt, a read that ends its record: with one unit the output
// line is no longer open nor held; with two the output sees nothing.
TEST(ConsoleReadHooksTest, ReadAfterThePromptReachesTheOutputOnlyThroughOneUnit) {
  struct Case {
    bool shared;
    bool lineOpenAfter;
    bool continueLineAfter;
  };
  const Case cases[] = {{true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shared=" << c.shared);
    WriteLog log;
    ConsoleWriter writer;
    writer.connect(log.fd(), c.shared);
    writer.writeFormatted(kPrompt);
    log.takeBytes();
    writer.beforeConsoleRead();
    writer.inputRecordEnded();
    EXPECT_EQ(log.takeBytes(), "");
    EXPECT_FALSE(writer.inputUnit().lineOpen);
    EXPECT_FALSE(writer.inputUnit().continueLine);
    EXPECT_EQ(writer.outputUnit().lineOpen, c.lineOpenAfter);
    EXPECT_EQ(writer.outputUnit().continueLine, c.continueLineAfter);
  }
}

// The line end owed at exit is paid once, only when a line is open.
TEST(ConsoleReadHooksTest, FinishAtExitPaysTheOwedLineEnd) {
  using History = void (*)(ConsoleWriter&);
  struct Case {
    const char* name;
    bool shared;
    History history;
    std::string bytes;
  };
  const Case cases[] = {
      {"fresh unit", true, [](ConsoleWriter&) {}, ""},
      {"after a record", true, [](ConsoleWriter& w) { w.writeList({OutputItem::character("x")}); },
       "\r\n"},
      {"after the held prompt", true, [](ConsoleWriter& w) { w.writeFormatted(kPrompt); },
       "\r\n"},
      {"at end of input on the prompt", true,
       [](ConsoleWriter& w) {
         w.writeFormatted(kPrompt);
         w.beforeConsoleRead();
       },
       "\r\n"},
      {"after a read on one unit", true,
       [](ConsoleWriter& w) {
         w.writeFormatted(kPrompt);
         w.beforeConsoleRead();
         w.inputRecordEnded();
       },
       ""},
      {"after a read on two units", false,
       [](ConsoleWriter& w) {
         w.writeFormatted(kPrompt);
         w.beforeConsoleRead();
         w.inputRecordEnded();
       },
       "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLog log;
    ConsoleWriter writer;
    writer.connect(log.fd(), c.shared);
    c.history(writer);
    log.takeBytes();
    writer.finishAtExit();
    EXPECT_EQ(log.takeBytes(), c.bytes);
  }
}

// Banner, prompt, a read that ends its record, the results, the next prompt
// and a read that meets the end of input, then the exit processing.
TEST(ConsoleDialogueTest, BytesOfARun) {
  const std::string attribution = std::string(22, ' ') + "J. Doe, 2000.";
  const std::string bannerBytes =
      "  "
      "\r\n    Estimation of sensitivity of experiment in accordance"
      "\r\n    with the Feldman-Cousins procedure (PRD 57(1998)3873)"
      "\r\n           for given background and no true signal"
      "\r\n" +
      attribution;
  const std::string promptBytes = "\r\n\r\nbackground : ";
  // Each number right-justified in the 15 columns after its label.
  const std::string resultBytes = "\r\nwith 68.27% " + std::string(7, ' ') + "1.290000" +
                                  "\r\nwith 90.00% " + std::string(7, ' ') + "2.500000" +
                                  "\r\nwith 95.00% " + std::string(7, ' ') + "3.750000" +
                                  "\r\nwith 99.00% " + std::string(6, ' ') + "12.345680";
  struct Case {
    bool shared;
    std::string bytes;
  };
  const Case cases[] = {
      {true, bannerBytes + promptBytes + "sensitivity is equal:" + resultBytes + promptBytes +
                 "\r\n"},
      {false, bannerBytes + promptBytes + " sensitivity is equal:" + resultBytes + promptBytes +
                  "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shared=" << c.shared);
    WriteLog log;
    ConsoleWriter writer;
    writer.connect(log.fd(), c.shared);
    writer.writeList({OutputItem::character("  ")});
    writer.writeList({OutputItem::character("    Estimation of sensitivity of experiment"),
                      OutputItem::character(" in accordance")});
    writer.writeList({OutputItem::character("    with the Feldman-Cousins procedure"),
                      OutputItem::character(" (PRD 57(1998)3873)")});
    writer.writeList(
        {OutputItem::character("           for given background and no true signal")});
    writer.writeList({OutputItem::character(attribution)});
    writer.writeFormatted(kPrompt);
    writer.beforeConsoleRead();
    writer.inputRecordEnded();
    writer.writeList({OutputItem::character("sensitivity is equal:")});
    writer.writeList({OutputItem::character("with 68.27% "), OutputItem::real(1.29f)});
    writer.writeList({OutputItem::character("with 90.00% "), OutputItem::real(2.5f)});
    writer.writeList({OutputItem::character("with 95.00% "), OutputItem::real(3.75f)});
    writer.writeList({OutputItem::character("with 99.00% "), OutputItem::real(12.345678f)});
    writer.writeFormatted(kPrompt);
    writer.beforeConsoleRead();
    writer.finishAtExit();
    EXPECT_EQ(log.takeBytes(), c.bytes);
  }
}

}  // namespace
