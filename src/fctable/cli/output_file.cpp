/*
 * Opens a destination for the program's output and makes its contents final only when close()
 * runs. The constructor follows symbolic links and checks the target. For a regular or absent file
 * it creates a hidden temporary in the same directory and registers it for removal on interrupt.
 * write() appends to that temporary, and close() syncs it, renames it over the target and syncs
 * the directory. A target that is not a regular file, such as a device, is opened and written in
 * place, and standard output is used when there is no path; discard(), run by the destructor of an
 * owned file, drops a temporary that was never renamed.
 */
#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "interrupt_cleanup.h"

namespace fctable {
namespace {

// The file a path names once its symbolic links are followed, as far as
// they lead: the last link of a dangling chain names the file to create.
std::string followLinks(std::string path) {
  // At most 40 links are followed, so a loop of links ends at the path reached at that depth
  // instead of spinning.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat status {};
    // lstat examines the link itself; a path that does not exist or is not a link ends the chain
    // there.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    // A link that cannot be read, or whose text fills the whole buffer and may be cut short, stops
    // the walk at the current path.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return path;
    std::string link(buffer.data(), static_cast<std::size_t>(length));
    // A relative link is read against the link's own directory, so a/b pointing to c gives a/c; a
    // link path with no slash keeps the link text as it is.
    if (link.front() != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) link = path.substr(0, slash + 1) + link;
    }
    path = link;
  }
  return path;
}

// For example /x gives /, x gives ., and a/b gives a.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void writeStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

OutputFile::OutputFile(const std::optional<std::string>& path)
    : name_(path ? *path : "standard output"), fd_(STDOUT_FILENO), owned_(path.has_value()) {
  if (!owned_) return;
  // From here on, fd_ holds only a descriptor this object opened itself, or -1.
  fd_ = -1;
  target_ = followLinks(*path);
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // A stat failure other than a missing file is an error; a missing file will be created through
  // the temporary.
  if (!exists && errno != ENOENT) fail("cannot open", errno);
  if (exists && S_ISDIR(existing.st_mode)) fail("cannot open", EISDIR);
  // Devices, pipes and the like are opened for writing in place with no temporary, so close() only
  // closes them.
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) fail("cannot open", errno);
    return;
  }
  // A file that may not be written is not replaced either.
  if (exists && ::access(target_.c_str(), W_OK) != 0) fail("cannot open", errno);

  std::string pattern = directoryOf(target_) + "/." + baseOf(target_) + ".fc-table-XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) fail("cannot open", errno);
  temporary_ = pattern;
  // The registration lets an interrupt before close() remove the temporary; the slot is released
  // once the file is renamed or discarded.
  cleanupSlot_ = removeOnInterrupt(temporary_);
  mode_t mode = 0;
  if (exists) {
    // The replacement takes all of the old file's permission bits, including setuid, setgid and
    // sticky.
    mode = existing.st_mode & 07777;
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      // Only root can give the file back to its owner; others make it theirs.
      static_cast<void>(::fchown(fd_, existing.st_uid, existing.st_gid));
    }
  } else {
    // umask can be read only by setting it, so it is set to 0 and restored at once; a umask of 022
    // gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    // errno is saved first because the close and unlink in discard() may change it.
    const int error = errno;
    discard();
    fail("cannot open", error);
  }
}

OutputFile::~OutputFile() {
  if (owned_) discard();
}

// A second call closes and unlinks nothing, because fd_ is already -1 and temporary_ is empty.
void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  releaseOnInterrupt(cleanupSlot_);
  cleanupSlot_ = -1;
}

void OutputFile::write(std::string_view text) {
  // A write after close(), or after discard(), is reported as EBADF.
  if (fd_ < 0) fail("cannot write", EBADF);
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    // An interrupted write is retried, and a write of zero bytes counts as EIO so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write", n < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OutputFile::close() {
  // Standard output is left open, and a second close() does nothing.
  if (!owned_ || fd_ < 0) return;
  // A file written in place has only its close to check.
  if (temporary_.empty()) {
    const int result = ::close(fd_);
    fd_ = -1;
    if (result != 0) fail("cannot write", errno);
    return;
  }
  // The data is synced before the rename, so the target never names a file whose contents are not
  // yet on disk.
  if (::fsync(fd_) != 0) fail("cannot write", errno);
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0) fail("cannot write", errno);
  // The rename replaces the target in one step; until it happens, the target keeps its old
  // contents.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot write", errno);
  temporary_.clear();
  releaseOnInterrupt(cleanupSlot_);
  cleanupSlot_ = -1;
  // The rename itself is on disk once the directory is.
  const int directory = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure to open or sync the directory is not reported, because the result is already in
  // place.
  if (directory >= 0) {
    static_cast<void>(::fsync(directory));
    ::close(directory);
  }
}

void OutputFile::fail(const char* what, int error) const {
  throw OutputError(std::string(what) + " " + name_ + ": " + std::strerror(error));
}

}  // namespace fctable
