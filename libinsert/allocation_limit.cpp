// The tool's operator new, with a limit on the size of one allocation that the tests set through
// LIBINSERT_LARGEST_ALLOCATION (bytes; unset: none), so that a test can make an allocation fail
// where a user's machine would run out of memory, and see the tool end as itself. Linked into
// libinsert.exe alone.
#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t ReadLargestAllocation() {
  char text[32];
  const DWORD length = GetEnvironmentVariableA("LIBINSERT_LARGEST_ALLOCATION", text, sizeof text);
  if (length == 0 || length >= sizeof text) return static_cast<std::size_t>(-1);
  return static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
}

std::size_t LargestAllocation() {
  static const std::size_t largest = ReadLargestAllocation();
  return largest;
}

}  // namespace

void* operator new(std::size_t size) {
  if (size > LargestAllocation()) throw std::bad_alloc();
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
