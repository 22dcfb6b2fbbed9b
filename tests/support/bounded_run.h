#pragma once
// For tests of work that must not hang: the work runs in a child process, which is ended if it
// outlasts its bound. The bound is far above what the work needs (seconds, for work of a tenth of
// one), so that the test is no timed test, yet it catches work that takes minutes.

#include <chrono>
#include <functional>

namespace pellora::testing {

// True when `work` ended within `bound` and gave 0; the child is killed when it did not end.
bool endsWithin(std::chrono::seconds bound, const std::function<int()>& work);

}  // namespace pellora::testing
