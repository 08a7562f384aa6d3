/*
 * Connects one existing file as the run's only file unit, kept in a file-scope object.
 * openFileUnit records the unit number and name, then tries read-write, read-only and write-only
 * in that order. The first success stores the handle and access mode. If all three fail, the errno
 * of the last attempt is mapped to a runtime condition and reported on the unit's name. Both
 * closeFileUnit and the exit hook release the handle only while the unit is connected.
 */
#include "file_unit.h"

#include <cerrno>

#include "runtime_error.h"

namespace recio {
namespace {

FileUnit theFileUnit;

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

FileUnit& openFileUnit(const char* name, int unitNumber) {
  theFileUnit.unitNumber = unitNumber;
  theFileUnit.name = name;
  constexpr platform::OpenAccess kAttempts[] = {
      platform::OpenAccess::ReadWrite,
      platform::OpenAccess::ReadOnly,
      platform::OpenAccess::WriteOnly,
  };
  int lastError = 0;
  for (platform::OpenAccess access : kAttempts) {
    platform::OpenResult opened = platform::openExisting(name, access);
    if (opened.fd >= 0) {
      theFileUnit.handle = opened.fd;
      theFileUnit.access = access;
      theFileUnit.connected = true;
      return theFileUnit;
    }
    lastError = opened.error;
  }
  reportCondition(openFailureCondition(lastError), StatementKind::Open, theFileUnit.name);
}

void closeFileUnit(FileUnit& unit) {
  // A unit that is not connected is left alone, so a second close does nothing, such as the exit
  // hook after an explicit close.
  if (!unit.connected) return;
  platform::closeDescriptor(unit.handle);
  unit.connected = false;
  unit.handle = -1;
}

void closeFileUnitAtExit() { closeFileUnit(theFileUnit); }

}  // namespace recio
