// Linked into a build of fcsens for tests. From the program's own
// initialisation on, the first heap allocation ends the process with a line
// on standard error and SIGABRT; before it (the C++ runtime's own start-up)
// allocations go through. A run through this build that ends normally has
// therefore allocated nothing on the heap.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

bool armed = false;

[[gnu::constructor]] void arm() { armed = true; }

void refuseWhenArmed() {
  if (!armed) return;
  static constexpr char kMessage[] = "heap allocation after start-up\n";
  [[maybe_unused]] ssize_t ignored = write(2, kMessage, sizeof kMessage - 1);
  std::abort();
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  refuseWhenArmed();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  refuseWhenArmed();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  refuseWhenArmed();
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  refuseWhenArmed();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  refuseWhenArmed();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  refuseWhenArmed();
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"
