#include "devices/spooler/queue_state.h"

#include <array>

namespace pellora {
namespace {

constexpr std::string_view kStopped = "5";
constexpr std::array<std::string_view, 2> kNoPaper{"media-empty", "media-needed"};

// A reason keyword with or without its "-error", "-warning" or "-report" suffix.
bool isReason(std::string_view keyword, std::string_view reason) {
  if (!keyword.starts_with(reason)) return false;
  const std::string_view suffix = keyword.substr(reason.size());
  return suffix.empty() || suffix == "-error" || suffix == "-warning" || suffix == "-report";
}

bool saysNoPaper(std::string_view reasons) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    const std::string_view keyword = reasons.substr(0, comma);
    for (const std::string_view reason : kNoPaper) {
      if (isReason(keyword, reason)) return true;
    }
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::optional<ErrorKind> portFailureOf(const QueueState& queue) {
  if (saysNoPaper(queue.reasons)) return ErrorKind::OutOfPaper;
  if (queue.state == kStopped || queue.accepting == "false") return ErrorKind::DeviceTimeout;
  return std::nullopt;
}

}  // namespace pellora
