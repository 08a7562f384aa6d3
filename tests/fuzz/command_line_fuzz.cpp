// fc-table's whole command line on arbitrary input: the bytes, split at
// each newline and NUL, are the arguments after the program name. A piece
// that starts with byte 0x01 is a word of the program's own (a command, an
// option's name, a choice, an example or default value from the option
// table, a file of the scratch directory) chosen by its second byte, with
// the rest of the piece appended: so mutations reach every command and
// option. Every run must end with exit status 0, 1 or 2, with nothing on
// standard error at 0 and exactly one line starting "fc-table: " otherwise,
// nothing on standard output at 2, and no file left behind but those the
// arguments name (no temporary file of an output).
//
// The run is in-process, in a scratch directory of its own that holds a
// table file and a file that is not one; an argument holding '/' is
// rejected, so that no file outside it is read or written. A command line
// that parses is run only when its estimated work (estimatedSeconds, the
// estimate that fc-table shows before long work) is below kWorkBound: a
// hang on one below it is a finding, of the estimate or of the program.
// fc-table installs its own SIGINT and SIGTERM handlers on each run, so
// those signals end the fuzzer at once (libFuzzer's -max_total_time ends it
// cleanly). A run works in the scratch directory: give libFuzzer an
// absolute -artifact_prefix, or a crash or timeout inside a run is saved
// there.

#include <sanitizer/common_interface_defs.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "option_table.h"
#include "options.h"
#include "program.h"
#include "work_estimate.h"

namespace {

// The largest estimated time of a computation that is run, in seconds of
// the optimised build: the fuzz build, instrumented and under the
// sanitizers, takes 20 to 100 times as long, so that this bound keeps a run
// to about 10 ms and leaves the time to the inputs.
constexpr double kWorkBound = 1e-4;
constexpr std::size_t kMaxArguments = 64;
constexpr char kWordByte = '\x01';

constexpr std::string_view kTableName = "t.dat";
constexpr std::string_view kBadTableName = "bad.dat";

// The program's words: commands, every option's names, choices, examples
// and defaults, and the names of the scratch directory's files and plots.
std::vector<std::string> programWords() {
  std::vector<std::string> words = {
      "table", "sensitivity", "interval", "belt", "coverage", "accuracy", "--version", "-", "--",
      "out.txt", "p.svg", "p.png", "p.pdf", "p.txt", "inf", "0", "1", "-1", "1e9", "nan", "0:10",
      "0:1:0.1", "90%", "0.99", std::string(kTableName), std::string(kBadTableName)};
  for (const fctable::OptionSpec& spec : fctable::optionTable()) {
    for (const std::string_view name : fctable::optionNames(spec)) words.emplace_back(name);
    for (const std::string_view choice : fctable::choiceWords(spec)) words.emplace_back(choice);
    if (spec.example) words.emplace_back(spec.example);
    if (spec.defaultValue) words.emplace_back(spec.defaultValue);
  }
  return words;
}

std::vector<std::string> argumentsOf(std::string_view input) {
  static const std::vector<std::string> words = programWords();
  std::vector<std::string> args;
  if (input.empty()) return args;
  for (;;) {
    const std::size_t end = input.find_first_of(std::string_view("\n\0", 2));
    std::string_view piece = input.substr(0, end);
    if (piece.size() >= 2 && piece[0] == kWordByte) {
      args.push_back(words[static_cast<unsigned char>(piece[1]) % words.size()]);
      args.back().append(piece.substr(2));
    } else {
      args.emplace_back(piece);
    }
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return args;
}

// The scratch directory, made once; its files are laid anew before every
// run, which runs in it (libFuzzer's own paths stay relative to the
// directory it was started in).
const std::filesystem::path& scratch() {
  static const std::filesystem::path directory = [] {
    char pattern[] = "/tmp/command_line_fuzz.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return directory;
}

void layFiles() {
  static const std::string table = [] {
    std::ifstream in(FCSENS_SHIPPED_TABLE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const auto& entry : std::filesystem::directory_iterator(scratch())) {
    std::filesystem::remove_all(entry.path());
  }
  std::ofstream(scratch() / kTableName, std::ios::binary) << table;
  std::ofstream(scratch() / kBadTableName, std::ios::binary) << "h\nh\nh\nh\nh\nh\nh\nh\n1 2 3\n";
}

// Whether the work of a command line that parses is small enough to run.
bool smallEnough(const std::vector<const char*>& argv) {
  fctable::Options options;
  try {
    options = fctable::parseOptions(argv);
  } catch (const fctable::UsageError&) {
    return true;
  }
  return options.help || options.version || fctable::estimatedSeconds(options) <= kWorkBound;
}

int memoryFile() {
  const int fd = ::memfd_create("command_line_fuzz", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  return fd;
}

std::string contentsOf(int fd) {
  std::string bytes;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

struct Run {
  int status;
  std::string out;
  std::string err;
};

// Runs the program in the scratch directory, with standard output and
// error in memory files.
Run runInScratch(const std::vector<const char*>& argv) {
  const int savedDirectory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (savedDirectory < 0 || ::chdir(scratch().c_str()) != 0) std::abort();
  const int savedOut = ::dup(1);
  const int savedErr = ::dup(2);
  const int out = memoryFile();
  const int err = memoryFile();
  if (savedOut < 0 || savedErr < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) std::abort();
  Run run{fctable::runProgram(argv), {}, {}};
  if (::dup2(savedOut, 1) < 0 || ::dup2(savedErr, 2) < 0 || ::fchdir(savedDirectory) != 0) {
    std::abort();
  }
  run.out = contentsOf(out);
  run.err = contentsOf(err);
  for (const int fd : {savedDirectory, savedOut, savedErr, out, err}) ::close(fd);
  return run;
}

[[noreturn]] void failWith(const char* what, const std::vector<std::string>& args, const Run& run) {
  std::string text = std::string("command_line_fuzz: ") + what + "\n--- arguments:";
  for (const std::string& arg : args) text += " [" + arg + "]";
  text += "\n--- status " + std::to_string(run.status) + ", stderr:\n" + run.err +
          "\n--- stdout head:\n" + run.out.substr(0, 400) + "\n";
  const ssize_t written = ::write(2, text.data(), text.size());
  static_cast<void>(written);
  std::abort();
}

bool isOneLine(std::string_view err) {
  return err.starts_with("fc-table: ") && err.ends_with('\n') && err.find('\n') == err.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The sanitizers report on the real standard error, not on the memory
  // file that stands for it during a run.
  static const int reportFd = ::dup(2);
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(reportFd)));
  scratch();
  std::atexit([] { std::filesystem::remove_all(scratch()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args =
      argumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (args.size() > kMaxArguments) return -1;
  std::vector<const char*> argv;
  for (const std::string& arg : args) {
    if (arg.find('/') != std::string::npos) return -1;
    argv.push_back(arg.c_str());
  }
  layFiles();
  if (!smallEnough(argv)) return -1;

  const Run run = runInScratch(argv);
  if (run.status != fctable::kExitSuccess && run.status != fctable::kExitFailure &&
      run.status != fctable::kExitUsage) {
    failWith("an exit status other than 0, 1 and 2", args, run);
  }
  if (run.status == fctable::kExitSuccess && !run.err.empty()) {
    failWith("standard error written on success", args, run);
  }
  if (run.status != fctable::kExitSuccess && !isOneLine(run.err)) {
    failWith("not one line on standard error", args, run);
  }
  if (run.status == fctable::kExitUsage && !run.out.empty()) {
    failWith("standard output written on misuse", args, run);
  }
  // Besides the files laid, only those that an argument names (-o FILE,
  // --plot=FILE, -oFILE): no temporary file of an output is left.
  for (const auto& entry : std::filesystem::directory_iterator(scratch())) {
    const std::string name = entry.path().filename().string();
    if (name == kTableName || name == kBadTableName) continue;
    if (std::none_of(args.begin(), args.end(),
                     [&name](const std::string& arg) { return arg.ends_with(name); })) {
      failWith("a file left behind that no argument names", args, run);
    }
  }
  return 0;
}
