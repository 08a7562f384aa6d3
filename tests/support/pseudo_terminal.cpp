/*
 * Opens a pseudo-terminal pair and sets its line mode. The master is opened, granted, unlocked and
 * named first; the slave is then opened by that name and its termios flags set, and on any failure
 * the ends opened so far are closed before the error leaves.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "descriptors.h"

namespace testsupport {

PseudoTerminal openPseudoTerminal() {
  PseudoTerminal t;
  t.master = aboveStandard(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC), "posix_openpt");
  char name[128];
  if (grantpt(t.master) != 0 || unlockpt(t.master) != 0 || ptsname_r(t.master, name, sizeof name) != 0) {
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    close(t.master);
    throw std::system_error(error, std::generic_category(), "preparing a pseudo-terminal");
  }
  try {
    t.slave = aboveStandard(open(name, O_RDWR | O_NOCTTY | O_CLOEXEC), std::string("open ") + name);
    termios mode;
    if (tcgetattr(t.slave, &mode) != 0) throwSystemError("tcgetattr");
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    mode.c_lflag |= ICANON | ISIG;
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(t.slave, TCSANOW, &mode) != 0) throwSystemError("tcsetattr");
  } catch (...) {
    close(t.master);
    if (t.slave >= 0) close(t.slave);
    throw;
  }
  return t;
}

}  // namespace testsupport
