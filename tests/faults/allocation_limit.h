#pragma once
// Less memory than the program wants: allocations above a size fail with std::bad_alloc, as
// under a limit on the memory a process may use.

#include <cstddef>

namespace pellora::testing {

// For the scope, every single allocation larger than `bytes` fails.
class AllocationLimit {
 public:
  explicit AllocationLimit(std::size_t bytes);
  ~AllocationLimit();
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace pellora::testing
