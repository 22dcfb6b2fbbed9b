#pragma once
// Raw system calls that fail as a test asks: an interrupted call, a short write, a full disk, a
// descriptor that takes nothing for now.

#include <deque>
#include <memory>
#include <utility>

#include "devices/system/system_calls.h"

namespace pellora::testing {

// Puts `calls` in place of the raw calls for the scope.
class ReplacedCalls {
 public:
  explicit ReplacedCalls(RawCalls calls)
      : calls_(std::move(calls)), saved_(std::exchange(replacedCalls(), &calls_)) {}
  ~ReplacedCalls() { replacedCalls() = saved_; }
  ReplacedCalls(const ReplacedCalls&) = delete;
  ReplacedCalls& operator=(const ReplacedCalls&) = delete;

 private:
  RawCalls calls_;
  RawCalls* saved_;
};

// What one call does: take at most `limit` bytes through the real call, or fail with `error`.
struct CallOutcome {
  std::size_t limit = 0;
  int error = 0;
};
inline CallOutcome takeAtMost(std::size_t limit) {
  return {limit, 0};
}
inline CallOutcome failWith(int error) {
  return {0, error};
}

// The call `real`, whose first calls go through `outcomes` in turn; once they are
// used up, every call is the real one. `count`, if given, counts the calls made.
template <typename Call>
Call scripted(Call real, std::deque<CallOutcome> outcomes, std::shared_ptr<int> count = {}) {
  auto left = std::make_shared<std::deque<CallOutcome>>(std::move(outcomes));
  return [real, left, count](int fd, auto* bytes, std::size_t size, auto... rest) -> ssize_t {
    if (count) ++*count;
    if (left->empty()) return real(fd, bytes, size, rest...);
    const CallOutcome outcome = left->front();
    left->pop_front();
    if (outcome.error != 0) {
      errno = outcome.error;
      return -1;
    }
    return real(fd, bytes, std::min(size, outcome.limit), rest...);
  };
}

}  // namespace pellora::testing
