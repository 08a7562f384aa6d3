// fc-table: Feldman-Cousins sensitivities computed from the construction.
#include <cstddef>
#include <span>

#include "program.h"

int main(int argc, char** argv) {
  return fctable::runProgram(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
}
