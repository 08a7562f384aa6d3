// The list-directed read of one typed background, as the dialogue makes it:
// beginRead, readReal, endRead on the standard input source.
//
// The lines come from a memory file (memfd) holding the same line over and
// over, a whole number of times. The source reads it in blocks of the
// benchmark's argument: 132 bytes, as the program reads a pipe or a file, or
// the whole file at once, which leaves the reader's byte work alone. When
// every line has been read, the file is rewound (lseek) and a new source is
// made; the reads, rewinds and fstat calls this costs are shared by all the
// lines of the file and are given as counters.

#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_unit.h"
#include "console_writer.h"
#include "list_reader.h"
#include "record_source.h"

namespace {

using recio::Real;

constexpr std::size_t kFileBytes = std::size_t{1} << 20;

// A memory file of as many copies of line as fit in kFileBytes.
struct RepeatedLineFile {
  int fd = -1;
  std::size_t lineCount = 0;
  std::size_t byteCount = 0;

  explicit RepeatedLineFile(std::string_view line) {
    lineCount = kFileBytes / line.size();
    std::string text;
    text.reserve(lineCount * line.size());
    for (std::size_t i = 0; i < lineCount; ++i) text.append(line);
    byteCount = text.size();
    fd = memfd_create("typed-lines", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      std::abort();
    }
  }
  ~RepeatedLineFile() { close(fd); }
  RepeatedLineFile(const RepeatedLineFile&) = delete;
  RepeatedLineFile& operator=(const RepeatedLineFile&) = delete;

  void rewind() const { lseek(fd, 0, SEEK_SET); }
};

void BM_ReadTypedLine(benchmark::State& state, std::string_view line) {
  RepeatedLineFile file(line);
  int readSize = static_cast<int>(state.range(0));
  std::vector<char> block(static_cast<std::size_t>(readSize));
  // The value the reader must deliver: the same text converted by the C library.
  const Real expected = std::strtof(std::string(line).c_str(), nullptr);

  recio::ListReader reader;
  Real value = 0.0f;
  Real last = 0.0f;
  std::size_t linesLeft = 0;
  std::size_t passes = 0;
  std::optional<recio::RecordSource> source;
  for (auto _ : state) {
    if (linesLeft == 0) {
      file.rewind();
      source.emplace(file.fd, recio::kConsoleName, &recio::consoleWriter(), block.data(), readSize);
      linesLeft = file.lineCount;
      ++passes;
    }
    reader.beginRead(*source);
    reader.readReal(value);
    reader.endRead();
    benchmark::DoNotOptimize(value);
    last = value;
    --linesLeft;
  }
  if (last != expected) state.SkipWithError("the reader delivered another value than strtof");

  auto lines = static_cast<double>(state.iterations());
  auto readsPerPass = static_cast<double>((file.byteCount + static_cast<std::size_t>(readSize) - 1) /
                                          static_cast<std::size_t>(readSize));
  state.counters["reads/line"] = static_cast<double>(passes) * readsPerPass / lines;
  state.counters["rewinds/line"] = static_cast<double>(passes) / lines;
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}

void applyReadSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("block")->Arg(recio::kConsoleReadSize)->Arg(static_cast<std::int64_t>(kFileBytes));
}

BENCHMARK_CAPTURE(BM_ReadTypedLine, short, std::string_view("2.2\n"))->Apply(applyReadSizes);
BENCHMARK_CAPTURE(BM_ReadTypedLine, exponent, std::string_view("  1.25E+01 \n"))->Apply(applyReadSizes);

}  // namespace
