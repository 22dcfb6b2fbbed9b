#pragma once
// The spooler the tests of this folder share, started once per process, with a queue for each
// case; and the pool they print.

#include <cstddef>
#include <string>

#include "devices/spooler_runs/private_spooler.h"

namespace pellora::testing {

inline constexpr int kHeld = 4;
inline constexpr int kCanceled = 7;
inline constexpr int kCompleted = 9;

PrivateSpooler& spooler();

// Six questions in groups of two: LPT1 puts a form feed before the fifth, before the key and
// after it.
std::string sixGroupPool();

// The next job that comes to a queue of the shared spooler, which may have printed others.
class NewJob {
 public:
  explicit NewJob(std::string queue);
  // Its bytes, once it has printed whole under the title of an element 2 exam; "" otherwise,
  // after a failed expectation.
  std::string printed() const;
  // Whether it came and was cancelled without a byte printed.
  bool cancelled() const;
  // Whether nothing of it printed: it never came, it was cancelled, or it is held, unprinted.
  bool neverPrinted() const;

 private:
  std::string queue_;
  std::size_t before_;
};

}  // namespace pellora::testing
