// The whole program on arbitrary input: the bytes before the first "%%\n"
// are the table file, the bytes after it are redirected standard input. The
// banner, the table load and the dialogue run in-process, configured as the
// program configures them for a piped standard input; the run must end with
// exactly one of the program's reports, and standard output must be the
// banner followed by complete turns and the prompt of the turn that ended.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "banner.h"
#include "console_writer.h"
#include "dialogue.h"
#include "file_unit.h"
#include "floating_point.h"
#include "record_source.h"
#include "run_end_trap.h"
#include "sensitivity_table.h"

namespace {

constexpr std::string_view kSeparator = "%%\n";

// Conditions that a table or a piped standard input can end the run with
// (6407 needs a terminal and 6500 a failing read, neither of which a memory
// file gives).
constexpr int kReadConditions[] = {6100, 6101, 6102, 6103, 6104, 6302,
                                   6303, 6501, 6502, 6503, 6504};
constexpr int kTableMathConditions[] = {6201};
constexpr int kDialogueMathConditions[] = {6201, 6101, 6103, 6104};

constexpr std::string_view kPromptTail = "\r\n\r\nbackground : ";
constexpr std::string_view kResultHead = " sensitivity is equal:";
constexpr std::string_view kResultLabels[] = {"with 68.27% ", "with 90.00% ", "with 95.00% ",
                                              "with 99.00% "};

int memoryFile(std::string_view bytes) {
  int fd = memfd_create("fuzz", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string contentsOf(int fd) {
  std::string bytes;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

struct Reports {
  std::vector<std::string> table;     // the run ended while the table was read
  std::vector<std::string> dialogue;  // the run ended in a turn
};

const Reports& reports() {
  static const Reports all = [] {
    Reports r;
    for (int number : kReadConditions) {
      r.table.push_back(testsupport::readReport(number, sensitivity::kTableFileName));
      r.dialogue.push_back(testsupport::readReport(number, std::string(recio::kConsoleName)));
    }
    for (int number : kTableMathConditions) r.table.push_back(testsupport::mathReport(number));
    for (int number : kDialogueMathConditions) r.dialogue.push_back(testsupport::mathReport(number));
    return r;
  }();
  return all;
}

bool isOneOf(const std::string& bytes, const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (bytes == candidate) return true;
  }
  return false;
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool consumeDigits(std::string_view& text, std::size_t n) {
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  text.remove_prefix(n);
  return true;
}

// A finite value right-justified in 15 columns (it may fill them): [-]digits.dddddd or
// [-]d.ddddddE+dd / E-dd.
bool consumeField(std::string_view& text) {
  if (text.size() < 15) return false;
  std::string_view field = text.substr(0, 15);
  text.remove_prefix(15);
  std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  field.remove_prefix(start);
  consume(field, "-");
  std::size_t point = field.find('.');
  if (point == std::string_view::npos || point == 0) return false;
  if (!consumeDigits(field, point) || !consume(field, ".") || !consumeDigits(field, 6)) return false;
  if (field.empty()) return true;
  if (point != 1 || !(consume(field, "E+") || consume(field, "E-"))) return false;
  return consumeDigits(field, 2) && field.empty();
}

// Standard output of a run that reached the dialogue: after the banner,
// complete turns, then the prompt of the last turn and the owed line end.
bool isDialogueOutput(std::string_view out, std::string_view banner) {
  if (!consume(out, banner)) return false;
  for (;;) {
    if (!consume(out, kPromptTail)) return false;
    if (out == "\r\n") return true;
    if (!consume(out, kResultHead)) return false;
    for (std::string_view label : kResultLabels) {
      if (!consume(out, "\r\n") || !consume(out, label) || !consumeField(out)) return false;
    }
  }
}

// The bytes that the banner writes on a freshly connected console.
std::string bannerBytes() {
  int fd = memoryFile({});
  recio::ConsoleWriter& console = recio::consoleWriter();
  console.connect(fd, false);
  sensitivity::printBanner(console);
  std::string bytes = contentsOf(fd);
  close(fd);
  return bytes;
}

// Shows what was wrong and what the run wrote, then ends as a finding.
[[noreturn]] void failWith(const char* what, const std::string& out, const std::string& err) {
  std::string text = std::string("program_fuzz: ") + what + "\n--- stdout tail:\n" +
                     out.substr(out.size() > 400 ? out.size() - 400 : 0) + "\n--- stderr:\n" + err + "\n";
  write(2, text.data(), text.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string banner = bannerBytes();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find(kSeparator);
  std::string_view tableBytes = input.substr(0, split);
  std::string_view stdinBytes = split == std::string_view::npos ? std::string_view() : input.substr(split + kSeparator.size());

  // The table file's unit and standard input as a pipe or a file would be:
  // not a character device, so the console has separate input and output units.
  static recio::FileUnit tableUnit;
  tableUnit.unitNumber = sensitivity::kTableUnitNumber;
  tableUnit.name = sensitivity::kTableFileName;
  tableUnit.handle = memoryFile(tableBytes);
  tableUnit.connected = true;
  recio::RecordSource tableSource = recio::RecordSource::forFileUnit(tableUnit);
  int stdoutFd = memoryFile({});
  recio::ConsoleWriter& console = recio::consoleWriter();
  console.connect(stdoutFd, false);
  int stdinFd = memoryFile(stdinBytes);
  static char stdinBlock[recio::kConsoleReadSize];
  recio::RecordSource stdinSource(stdinFd, recio::kConsoleName, &console, stdinBlock, recio::kConsoleReadSize);

  // Every run starts from the program's initial state.
  static sensitivity::SensitivityTable table;
  table = sensitivity::SensitivityTable{};
  static sensitivity::DialogueState dialogue;
  dialogue = sensitivity::DialogueState{};
  bool tableLoaded = false;
  testsupport::Outcome outcome = testsupport::runCapturingEnd([&] {
    sensitivity::printBanner(console);
    sensitivity::loadSensitivityTable(tableSource, table);
    tableLoaded = true;
    sensitivity::runDialogue(table, dialogue, stdinSource, console);
  });
  std::string out = contentsOf(stdoutFd);
  recio::closeFileUnit(tableUnit);
  close(stdinFd);
  close(stdoutFd);

  if (!outcome.ended) failWith("the run did not end", out, outcome.stderrBytes);
  if (tableLoaded) {
    if (!isOneOf(outcome.stderrBytes, reports().dialogue)) failWith("not a dialogue report", out, outcome.stderrBytes);
    if (!isDialogueOutput(out, banner)) failWith("not banner, turns, prompt", out, outcome.stderrBytes);
  } else {
    if (!isOneOf(outcome.stderrBytes, reports().table)) failWith("not a table report", out, outcome.stderrBytes);
    if (out != banner + "\r\n") failWith("not the banner alone", out, outcome.stderrBytes);
  }
  return 0;
}
