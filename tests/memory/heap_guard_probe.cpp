// A program that allocates once in main() and writes what it put there: run
// with the heap guard linked in, it must end with SIGABRT, which shows that
// the guard is in force.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char**) {
  const std::size_t size = static_cast<std::size_t>(argc) + 7;
  char* text = static_cast<char*>(std::malloc(size));
  if (text == nullptr) return 3;
  std::memset(text, 'x', size);
  const bool written = write(1, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  return written ? 0 : 4;
}
