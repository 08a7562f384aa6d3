// A pseudo-terminal for a child process to use as its terminal.
#pragma once

namespace testsupport {

// The byte that a terminal in canonical mode takes as end of file (VEOF,
// Ctrl+D): typed at the start of a line, the reader's read returns 0.
inline constexpr char kTerminalEndOfFile = '\x04';

struct PseudoTerminal {
  int master = -1;
  int slave = -1;
};

// Opens a pseudo-terminal in canonical mode, with its signal characters
// (Ctrl+C, Ctrl+Z), without echo and without output processing: the master
// reads exactly the bytes written on the slave, and typed lines reach the
// slave as typed. Both ends are close-on-exec and above descriptor 2; the
// slave is not made the controlling terminal of the test process. Throws
// std::system_error.
PseudoTerminal openPseudoTerminal();

}  // namespace testsupport
