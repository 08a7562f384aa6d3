// Arbitrary bytes read as a table file and as redirected standard input:
// the reader either delivers finite values or ends the run with one of its
// conditions, and never reads or writes out of bounds.

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console_writer.h"
#include "error_condition.h"
#include "file_unit.h"
#include "list_reader.h"
#include "run_end_trap.h"

namespace {

constexpr int kInputConditions[] = {6100, 6101, 6102, 6103, 6104, 6302, 6303,
                                    6407, 6500, 6501, 6502, 6503, 6504};

int memoryFile(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("fuzz", MFD_CLOEXEC);
  if (fd < 0 || (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size))) std::abort();
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The report must be one of the reader's own, naming the unit read.
void checkReport(const testsupport::Outcome& outcome, const char* unit) {
  if (!outcome.ended) {
    if (!outcome.stderrBytes.empty()) std::abort();
    return;
  }
  for (int number : kInputConditions) {
    if (outcome.stderrBytes == testsupport::readReport(number, unit)) return;
  }
  std::abort();
}

void checkFinite(const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) std::abort();
  }
}

void readAsTable(const std::uint8_t* data, std::size_t size) {
  int fd = memoryFile(data, size);
  static char block[recio::kFileReadSize];
  recio::RecordSource source(fd, "fc_tab12.dat", nullptr, block, recio::kFileReadSize);
  static float rows[20][5];
  std::memset(rows, 0, sizeof rows);
  auto outcome = testsupport::runCapturingEnd([&] {
    char header[recio::kTextFieldWidth];
    for (int i = 0; i < 8; ++i) recio::readTextField(source, header);
    recio::ListReader reader;
    for (auto& row : rows) {
      reader.beginRead(source);
      for (float& item : row) reader.readReal(item);
      reader.endRead();
    }
  });
  close(fd);
  checkReport(outcome, "fc_tab12.dat");
  checkFinite(&rows[0][0], 100);
}

void readAsStandardInput(const std::uint8_t* data, std::size_t size) {
  int fd = memoryFile(data, size);
  static char block[recio::kConsoleReadSize];
  recio::ConsoleWriter console;
  recio::RecordSource source(fd, "CON", &console, block, recio::kConsoleReadSize);
  float background = 0.0f;
  auto outcome = testsupport::runCapturingEnd([&] {
    recio::ListReader reader;
    // Every turn uses at least one record, so the input ends the loop.
    for (;;) {
      reader.beginRead(source);
      reader.readReal(background);
      reader.endRead();
      checkFinite(&background, 1);
    }
  });
  close(fd);
  checkReport(outcome, "CON");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readAsTable(data, size);
  readAsStandardInput(data, size);
  return 0;
}
