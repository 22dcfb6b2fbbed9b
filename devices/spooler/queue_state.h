#pragma once
// What a spooler queue's state means for a printer port: the port's failure, or none, and what
// the spooler's answers mean, in words for the user.

#include <optional>
#include <string>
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

// Why a queue with that failure takes no job, for the user: "the queue is paused", with the
// spooler's own reason keywords after it where it gave others than "none" and "paused".
std::string queueTroubleOf(const QueueState& queue);

// The scheduler's refusal of a request, by its IPP status code, as the port's failure: a queue
// not accepting jobs is a printer off line, one that is not there (or a scheduler that is not
// serving) a missing port, anything else a fault of the device.
ErrorKind portFailureOfRefusal(int ippStatus);

}  // namespace pellora
