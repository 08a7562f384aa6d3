// Where fc-table writes a result: standard output or a file. Every failed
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

// A file is replaced atomically: the result goes to a temporary file in the
// same directory (made when the object is, so that a path that cannot be
// written is refused before any computation), which close() flushes to disk
// and renames over the file. Until then the file keeps its old contents; a
// run that fails or is interrupted leaves it as it was and removes the
// temporary file. The new file keeps the old one's permissions; a symbolic
// link is followed and stays a link. A destination that is not a regular
// file (a device, a pipe) is written in place.
class OutputFile {
 public:
  // Standard output without a path. Throws OutputError.
  explicit OutputFile(const std::optional<std::string>& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Throws OutputError.
  void write(std::string_view text);
  // Makes the result final. Throws OutputError.
  void close();

 private:
  [[noreturn]] void fail(const char* what, int error) const;
  void discard();

  std::string name_;       // as given, for messages
  std::string target_;     // the file replaced, links followed
  std::string temporary_;  // empty when written in place
  int fd_;
  bool owned_;
  int cleanupSlot_ = -1;
};

}  // namespace fctable
