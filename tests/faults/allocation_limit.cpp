// The allocation functions of the fault tests: the usual ones, with a limit a test can set.

#include "allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace pellora::testing {
namespace {

std::atomic<std::size_t> largestAllowed{std::numeric_limits<std::size_t>::max()};

}  // namespace

AllocationLimit::AllocationLimit(std::size_t bytes) {
  largestAllowed = bytes;
}

AllocationLimit::~AllocationLimit() {
  largestAllowed = std::numeric_limits<std::size_t>::max();
}

}  // namespace pellora::testing

void* operator new(std::size_t size) {
  if (size > pellora::testing::largestAllowed.load(std::memory_order_relaxed)) {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

// The form without exceptions (temporary buffers of the sorts take it) pairs with the deletes
// above, so it is replaced as well.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size > pellora::testing::largestAllowed.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
