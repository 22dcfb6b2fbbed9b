#include "devices/spooler/queue_state.h"

#include <array>

namespace pellora {
namespace {

constexpr std::string_view kStopped = "5";
constexpr std::array<std::string_view, 2> kNoPaper{"media-empty", "media-needed"};
// Reason keywords that say no more than the state already does.
constexpr std::array<std::string_view, 2> kPlainReasons{"none", "paused"};

// The IPP status codes with a meaning of their own for a port.
constexpr int kNotFound = 0x0406;
constexpr int kServiceUnavailable = 0x0502;
constexpr int kNotAcceptingJobs = 0x0506;

// A reason keyword with or without its "-error", "-warning" or "-report" suffix.
bool isReason(std::string_view keyword, std::string_view reason) {
  if (!keyword.starts_with(reason)) return false;
  const std::string_view suffix = keyword.substr(reason.size());
  return suffix.empty() || suffix == "-error" || suffix == "-warning" || suffix == "-report";
}

// Calls `each` with every keyword of the comma-separated `reasons`, until it returns true.
template <typename Each>
bool anyReason(std::string_view reasons, Each each) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    if (each(reasons.substr(0, comma))) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

bool saysNoPaper(std::string_view reasons) {
  return anyReason(reasons, [](std::string_view keyword) {
    for (const std::string_view reason : kNoPaper) {
      if (isReason(keyword, reason)) return true;
    }
    return false;
  });
}

// The keywords of `reasons` that say more than the state, joined by ", ".
std::string tellingReasons(std::string_view reasons) {
  std::string telling;
  anyReason(reasons, [&telling](std::string_view keyword) {
    for (const std::string_view plain : kPlainReasons) {
      if (keyword == plain) return false;
    }
    if (!keyword.empty()) telling += (telling.empty() ? "" : ", ") + std::string(keyword);
    return false;
  });
  return telling;
}

}  // namespace

std::optional<ErrorKind> portFailureOf(const QueueState& queue) {
  if (saysNoPaper(queue.reasons)) return ErrorKind::OutOfPaper;
  if (queue.state == kStopped || queue.accepting == "false") return ErrorKind::DeviceTimeout;
  return std::nullopt;
}

std::string queueTroubleOf(const QueueState& queue) {
  std::string words;
  if (saysNoPaper(queue.reasons)) {
    words = "the printer is out of paper";
  } else if (queue.state == kStopped) {
    words = "the queue is paused";
  } else if (queue.accepting == "false") {
    words = "the queue is not accepting jobs";
  } else {
    words = "the queue is ready";
  }
  if (const std::string telling = tellingReasons(queue.reasons); !telling.empty()) {
    words += " (" + telling + ")";
  }
  return words;
}

ErrorKind portFailureOfRefusal(int ippStatus) {
  switch (ippStatus) {
    case kNotAcceptingJobs:
      return ErrorKind::DeviceTimeout;
    case kNotFound:
    case kServiceUnavailable:
      return ErrorKind::DeviceUnavailable;
    default:
      return ErrorKind::DeviceIoError;
  }
}

}  // namespace pellora
