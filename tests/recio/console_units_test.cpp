// How many console units serve standard input and output: one shared unit
// when both are character devices or missing, otherwise one each.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "console_writer.h"
#include "write_log.h"

namespace {

using recio::ConsoleWriter;

TEST(ConsoleUnitsTest, ConnectDecidesHowManyUnits) {
  testsupport::WriteLog log;
  ConsoleWriter writer;
  writer.connect(log.fd(), true);
  EXPECT_TRUE(writer.sharesOneUnit());
  EXPECT_EQ(&writer.inputUnit(), &writer.outputUnit());
  writer.connect(log.fd(), false);
  EXPECT_FALSE(writer.sharesOneUnit());
  EXPECT_NE(&writer.inputUnit(), &writer.outputUnit());
  EXPECT_EQ(writer.inputUnit().name, "CON");
  EXPECT_EQ(writer.outputUnit().name, "CON");
}

enum class Stream { NullDevice, Pipe, File, Closed };

// Puts a stream of the given kind on descriptor fd (in a child process).
void place(int fd, Stream stream) {
  int got = -1;
  switch (stream) {
    case Stream::NullDevice: got = open("/dev/null", O_RDWR); break;
    case Stream::File: got = memfd_create("stream", 0); break;
    case Stream::Pipe: {
      int fds[2];
      if (pipe(fds) == 0) {
        got = fd == 0 ? fds[0] : fds[1];
        close(fd == 0 ? fds[1] : fds[0]);
      }
      break;
    }
    case Stream::Closed: close(fd); return;
  }
  if (got < 0) std::_Exit(2);
  if (got != fd) {
    dup2(got, fd);
    close(got);
  }
}

constexpr int kShared = 10;
constexpr int kSeparate = 11;

// Each row runs in a child whose descriptors 0 and 1 are replaced, so the
// test process's own streams are never touched; the exit code tells the
// decision.
TEST(ConsoleUnitsDeathTest, InitConsoleUnitsAsksThePlatform) {
  struct Case {
    const char* name;
    Stream input;
    Stream output;
    bool shared;
  };
  const Case cases[] = {
      {"both character devices", Stream::NullDevice, Stream::NullDevice, true},
      {"output to a pipe", Stream::NullDevice, Stream::Pipe, false},
      {"output to a file", Stream::NullDevice, Stream::File, false},
      {"input from a pipe", Stream::Pipe, Stream::NullDevice, false},
      {"input from a file", Stream::File, Stream::NullDevice, false},
      {"both redirected", Stream::File, Stream::Pipe, false},
      {"input missing", Stream::Closed, Stream::NullDevice, true},
      {"output missing", Stream::NullDevice, Stream::Closed, true},
      {"both missing", Stream::Closed, Stream::Closed, true},
      {"missing input, output to a file", Stream::Closed, Stream::File, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          place(0, c.input);
          place(1, c.output);
          ConsoleWriter writer;
          writer.initConsoleUnits();
          std::_Exit(writer.sharesOneUnit() ? kShared : kSeparate);
        },
        testing::ExitedWithCode(c.shared ? kShared : kSeparate), "");
  }
}

}  // namespace
