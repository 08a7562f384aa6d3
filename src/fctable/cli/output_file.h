// Where fc-table writes its result: standard output or a file. Every failed
// write is reported, none is lost.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fctable {

// A write, open or close that failed; the message names the destination
// and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the text to standard error as far as it goes. A failure is not
// reported: standard error is where failures would be reported.
void writeStandardError(std::string_view text);

// The file is opened when the object is made, so that a path that cannot be
// written is refused before any computation; an existing file keeps its
// contents until the first write replaces them. A file this object created
// is removed again if it is destroyed before close() succeeded: a run that
// fails leaves no empty or partial file behind, and one that fails before
// writing leaves an existing file as it was.
class OutputFile {
 public:
  // Standard output without a path; otherwise the file, created if need be.
  // Throws OutputError.
  explicit OutputFile(const std::optional<std::string>& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The first write to a regular file truncates it. Throws OutputError.
  void write(std::string_view text);
  // Closes a file, reporting a failure of the close itself. Throws OutputError.
  void close();

 private:
  [[noreturn]] void fail(const char* what, int error) const;

  std::string name_;
  int fd_;
  bool owned_;
  bool created_ = false;
  bool written_ = false;
};

}  // namespace fctable
