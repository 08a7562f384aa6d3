// What happens when standard output does not take a record: a full device
// and a refused write end the run; every other failure loses the record
// silently, and a descriptor that would block is waited for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "console_writer.h"
#include "error_condition.h"
#include "run_end_trap.h"

namespace {

using recio::ConsoleWriter;
using recio::ErrorCondition;
using recio::FormatElement;
using recio::OutputItem;
using testsupport::RunEnded;
using testsupport::RunEndTrap;

// An output descriptor owned by the test.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int openDevFull() { return open("/dev/full", O_WRONLY | O_CLOEXEC); }

// A file whose contents may no longer change: write(2) fails with EPERM.
int openSealedFile() {
  int fd = memfd_create("sealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd >= 0) fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE);
  return fd;
}

// A pipe whose reader has gone: write(2) fails with EPIPE.
int openBrokenPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  close(fds[0]);
  return fds[1];
}

// Standard output as the platform layer leaves it when it was closed at start.
int openReadOnlyNull() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

std::string reportOf(ErrorCondition condition, int number) {
  return "\r\nrun-time error F" + std::to_string(number) + ": WRITE(CON)\r\n- " +
         std::string(recio::conditionInfo(condition).message) + "\r\n";
}

const std::vector<FormatElement> kPrompt = {
    FormatElement::recordEnd(), FormatElement::literal(" background : "), FormatElement::hold()};

class ConsoleWriteFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { previousSigpipe_ = std::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { std::signal(SIGPIPE, previousSigpipe_); }

 private:
  void (*previousSigpipe_)(int) = SIG_DFL;
};

// The characters of a record that the device refuses end the run with the
// condition's report for a write on the console.
TEST_F(ConsoleWriteFailureTest, RefusedCharactersEndTheRun) {
  using Statement = void (*)(ConsoleWriter&);
  struct Case {
    const char* name;
    int (*open)();
    Statement statement;
    ErrorCondition condition;
    int number;
  };
  const Case cases[] = {
      {"full device, list record", openDevFull,
       [](ConsoleWriter& w) { w.writeList({OutputItem::character("x")}); },
       ErrorCondition::DeviceFull, 6422},
      {"full device, prompt", openDevFull, [](ConsoleWriter& w) { w.writeFormatted(kPrompt); },
       ErrorCondition::DeviceFull, 6422},
      {"full device, result record", openDevFull,
       [](ConsoleWriter& w) {
         w.writeList({OutputItem::character("with 68.27% "), OutputItem::real(1.29f)});
       },
       ErrorCondition::DeviceFull, 6422},
      {"write not permitted", openSealedFile,
       [](ConsoleWriter& w) { w.writeList({OutputItem::character("x")}); },
       ErrorCondition::WriteDenied, 6421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descriptor out(c.open());
    ASSERT_GE(out.get(), 0);
    ConsoleWriter writer;
    writer.connect(out.get(), false);
    RunEndTrap trap;
    int status = -1;
    try {
      c.statement(writer);
    } catch (const RunEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trap.stderrLog().takeBytes(), reportOf(c.condition, c.number));
  }
}

// Failed writes that are not judged: control bytes and the line ends of the
// hooks, and records on a descriptor whose failure is neither "full" nor
// "denied". The run goes on with the line open.
TEST_F(ConsoleWriteFailureTest, OtherFailuresAreIgnored) {
  using Statements = void (*)(ConsoleWriter&);
  struct Case {
    const char* name;
    int (*open)();
    Statements statements;
  };
  const Case cases[] = {
      {"control bytes on a full device", openDevFull,
       [](ConsoleWriter& w) {
         w.writeList({});
         w.writeList({});
         w.writeFormatted({});
       }},
      {"line ends of the hooks on a full device", openDevFull,
       [](ConsoleWriter& w) {
         w.writeList({});
         w.beforeConsoleRead();
         w.finishAtExit();
       }},
      {"reader of the pipe gone", openBrokenPipe,
       [](ConsoleWriter& w) {
         w.writeList({OutputItem::character("x")});
         w.writeFormatted(kPrompt);
         w.writeList({OutputItem::character("with 68.27% "), OutputItem::real(1.29f)});
         w.finishAtExit();
       }},
      {"standard output not writable", openReadOnlyNull,
       [](ConsoleWriter& w) {
         w.writeList({OutputItem::character("x")});
         w.writeFormatted(kPrompt);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descriptor out(c.open());
    ASSERT_GE(out.get(), 0);
    ConsoleWriter writer;
    writer.connect(out.get(), true);
    RunEndTrap trap;
    EXPECT_NO_THROW(c.statements(writer));
    EXPECT_EQ(trap.stderrLog().takeBytes(), "");
    EXPECT_TRUE(writer.outputUnit().lineOpen);
  }
}

// Without a hook the report is followed by the end of the process.
TEST(ConsoleWriteFailureDeathTest, FullDeviceExitsWithStatusOne) {
  EXPECT_EXIT(
      {
        Descriptor out(openDevFull());
        ConsoleWriter writer;
        writer.connect(out.get(), false);
        writer.writeList({OutputItem::character("x")});
      },
      testing::ExitedWithCode(1), "run-time error F6422: WRITE\\(CON\\)");
}

// A non-blocking pipe that is full: the record is written once the reader
// has made room, not lost.
TEST(ConsoleWriteBlockingTest, FullNonBlockingPipeIsWaitedFor) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  Descriptor readEnd(fds[0]);
  Descriptor writeEnd(fds[1]);
  ASSERT_EQ(fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK), 0);
  std::size_t filled = 0;
  const std::string chunk(512, '.');
  for (std::size_t size = chunk.size(); size > 0; size /= 2) {
    while (write(writeEnd.get(), chunk.data(), size) == static_cast<ssize_t>(size)) filled += size;
  }
  ASSERT_GT(filled, 0u);

  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buffer[4096];
    pollfd p = {readEnd.get(), POLLIN, 0};
    while (received.size() < filled + 5 && poll(&p, 1, 5000) > 0) {
      ssize_t n = read(readEnd.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  ConsoleWriter writer;
  writer.connect(writeEnd.get(), false);
  writer.writeList({OutputItem::character("hello")});
  reader.join();
  ASSERT_EQ(received.size(), filled + 5);
  EXPECT_EQ(received.substr(filled), "hello");
}

}  // namespace
