#include "file_unit.h"

#include <cerrno>

#include "platform.h"
#include "runtime_error.h"

namespace recio {
namespace {

FileUnit tableFile;

ErrorCondition openFailureCondition(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return ErrorCondition::FileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return ErrorCondition::FileAccessDenied;
    case EMFILE:
    case ENFILE:
      return ErrorCondition::TooManyOpenFiles;
    default:
      return ErrorCondition::InvalidOpenRequest;
  }
}

}  // namespace

FileUnit& openTableFile() {
  // kTableFileName is a literal, so its data is NUL-terminated.
  const char* path = kTableFileName.data();
  constexpr struct {
    platform::OpenAccess how;
    UnitAccess access;
  } kAttempts[] = {
      {platform::OpenAccess::ReadWrite, UnitAccess::ReadWrite},
      {platform::OpenAccess::ReadOnly, UnitAccess::ReadOnly},
      {platform::OpenAccess::WriteOnly, UnitAccess::WriteOnly},
  };
  int lastError = 0;
  for (const auto& attempt : kAttempts) {
    platform::OpenResult opened = platform::openExisting(path, attempt.how);
    if (opened.fd >= 0) {
      tableFile.handle = opened.fd;
      tableFile.access = attempt.access;
      tableFile.connected = true;
      return tableFile;
    }
    lastError = opened.error;
  }
  reportCondition(openFailureCondition(lastError), StatementKind::Open, kTableFileName);
}

void closeFileUnit(FileUnit& unit) {
  if (!unit.connected) return;
  platform::closeDescriptor(unit.handle);
  unit.connected = false;
  unit.handle = -1;
}

void closeTableFileAtExit() { closeFileUnit(tableFile); }

}  // namespace recio
