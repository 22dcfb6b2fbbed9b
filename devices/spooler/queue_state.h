#pragma once
// What a spooler queue's state means for a printer port: the port's failure, or none.

#include <optional>
#include <string_view>

#include "ground/run_error.h"

namespace pellora {

struct QueueState {
  std::string_view state;      // printer-state: "3" idle, "4" processing, "5" stopped
  std::string_view accepting;  // printer-is-accepting-jobs: "true" or "false"
  std::string_view reasons;    // printer-state-reasons, comma-separated keywords
};

// No paper (media-empty, media-needed, with any suffix) first, also when it has stopped the
// queue: "Out of paper". Stopped or not accepting jobs: "Device timeout", as a printer off line.
// Otherwise the queue takes the job.
std::optional<ErrorKind> portFailureOf(const QueueState& queue);

}  // namespace pellora
