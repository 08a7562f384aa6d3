/*
 * Reads the pairs for interval --pairs. readCountPairs opens the file, or standard input for "-",
 * reads every byte and passes the text to parseCountPairs. That function splits lines and commas
 * and checks each field with the interval command's --n and --b option specs. Errors from those
 * checks are rethrown as std::runtime_error carrying the source name and line number.
 */
#include "count_pairs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "number_list.h"
#include "option_table.h"
#include "option_values.h"

namespace fctable {
namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(" \t\r");
  if (from == std::string_view::npos) return {};
  // Trims spaces, tabs and carriage returns at both ends, so CRLF files parse; an all-blank field
  // becomes empty.
  return text.substr(from, text.find_last_not_of(" \t\r") - from + 1);
}

// The fields of a row, split at commas.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  // A line without commas gives one field; "a," gives two, the last one empty.
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(trimmed(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The bytes of the open descriptor, to its end.
std::string readAll(int fd, const std::string& name) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("cannot read " + name + ": " + std::strerror(errno));
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::vector<CountPair> parseCountPairs(std::string_view text, const std::string& name) {
  // Dereferenced without a check, so the interval command's option table must define --n and --b.
  const OptionSpec& count = *findOption(Command::Interval, "--n");
  const OptionSpec& background = *findOption(Command::Interval, "--b");
  std::vector<CountPair> pairs;
  std::size_t line = 0;
  bool first = true;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    const std::string_view row = trimmed(text.substr(0, end));
    // The last line needs no newline: with npos, the rest of the text is consumed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (row.empty() || row.starts_with('#')) continue;
    const std::vector<std::string_view> fields = fieldsOf(row);
    // Only the first row that is neither blank nor a comment can be the header; a later "n,b"
    // fails as a row.
    if (first && fields.size() == 2 && fields[0] == "n" && fields[1] == "b") {
      first = false;
      continue;
    }
    first = false;
    const std::string where = name + " line " + std::to_string(line) + ": ";
    // parseNumber checks the form first, so a malformed row gets the "not a row n,b" message;
    // countList and valueList then apply the option limits, and their UsageError is rewrapped with
    // the line.
    if (fields.size() != 2 || !parseNumber(fields[0]) || !parseNumber(fields[1])) {
      throw std::runtime_error(where + "'" + std::string(row) +
                               "' is not a row n,b (a count and a background, such as 3,0.5)");
    }
    // Checked before adding, so exactly kMaxPairs rows are accepted and one more throws.
    if (pairs.size() == kMaxPairs) {
      throw std::runtime_error(where + "more than " + std::to_string(kMaxPairs) +
                               " rows; give at most that many");
    }
    try {
      pairs.push_back({countList(count, std::string(fields[0])).front(),
                       valueList(background, std::string(fields[1])).front(), line});
    } catch (const UsageError& refused) {
      throw std::runtime_error(where + refused.what());
    }
  }
  if (pairs.empty()) throw std::runtime_error(name + " holds no row n,b");
  return pairs;
}

std::vector<CountPair> readCountPairs(const std::string& path) {
  if (path == "-") return parseCountPairs(readAll(STDIN_FILENO, "standard input"), "standard input");
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
  struct stat status;
  std::string bytes;
  try {
    // On POSIX, open succeeds on a directory, so one is refused here with the EISDIR message; a
    // failed fstat is not treated as an error and reading goes on.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
      throw std::runtime_error("cannot read " + path + ": " + std::strerror(EISDIR));
    }
    bytes = readAll(fd, path);
  } catch (...) {
    ::close(fd);
    // The descriptor is closed on every exit path, including exceptions from the directory check
    // and from readAll.
    throw;
  }
  ::close(fd);
  return parseCountPairs(bytes, path);
}

}  // namespace fctable
