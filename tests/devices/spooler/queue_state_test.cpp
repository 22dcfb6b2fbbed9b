#include "devices/spooler/queue_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

namespace pellora {
namespace {

struct StateCase {
  QueueState queue;
  std::optional<ErrorKind> failure;
};

TEST(QueueState, WhatTheQueueSaysForThePort) {
  const StateCase cases[] = {
      {{"3", "true", "none"}, std::nullopt},
      {{"4", "true", "none"}, std::nullopt},
      {{"3", "true", ""}, std::nullopt},
      {{"3", "true", "offline-report"}, std::nullopt},
      {{"5", "true", "paused"}, ErrorKind::DeviceTimeout},
      {{"3", "false", "none"}, ErrorKind::DeviceTimeout},
      {{"3", "true", "media-empty"}, ErrorKind::OutOfPaper},
      {{"3", "true", "media-needed-warning"}, ErrorKind::OutOfPaper},
      {{"4", "true", "toner-low-report,media-empty-report"}, ErrorKind::OutOfPaper},
      // No paper has stopped the queue: the paper is what the user can mend.
      {{"5", "true", "paused,media-empty-error"}, ErrorKind::OutOfPaper},
      {{"5", "false", "media-needed-error"}, ErrorKind::OutOfPaper},
      // Only those keywords: a jam or a tray that is low is no empty tray.
      {{"3", "true", "media-jam-error"}, std::nullopt},
      {{"3", "true", "media-low-report"}, std::nullopt},
      {{"3", "true", "media-empty-errors"}, std::nullopt},
  };
  for (const StateCase& c : cases) {
    EXPECT_EQ(portFailureOf(c.queue), c.failure)
        << c.queue.state << " " << c.queue.accepting << " " << c.queue.reasons;
  }
}

TEST(QueueState, WhyTheQueueTakesNoJobInWords) {
  const std::pair<QueueState, std::string_view> cases[] = {
      {{"5", "true", "paused"}, "the queue is paused"},
      {{"3", "false", "none"}, "the queue is not accepting jobs"},
      {{"5", "false", "paused"}, "the queue is paused"},
      // The spooler's own keywords, where they say more than the state.
      {{"5", "true", "paused,media-empty-error"},
       "the printer is out of paper (media-empty-error)"},
      {{"5", "true", "offline-report,paused"}, "the queue is paused (offline-report)"},
      {{"3", "true", "none"}, "the queue is ready"},
  };
  for (const auto& [queue, words] : cases) {
    EXPECT_EQ(queueTroubleOf(queue), words) << queue.state << " " << queue.reasons;
  }
}

// The scheduler's refusals by their IPP status codes.
TEST(QueueState, ARefusalOfTheSchedulerForThePort) {
  const std::pair<int, ErrorKind> cases[] = {
      {0x0506, ErrorKind::DeviceTimeout},      // not accepting jobs: a printer off line
      {0x0406, ErrorKind::DeviceUnavailable},  // not found
      {0x0502, ErrorKind::DeviceUnavailable},  // service unavailable
      {0x0401, ErrorKind::DeviceIoError},      // forbidden
      {0x040A, ErrorKind::DeviceIoError},      // document format not supported
      {0x0500, ErrorKind::DeviceIoError},      // internal error
  };
  for (const auto& [status, failure] : cases) {
    EXPECT_EQ(portFailureOfRefusal(status), failure) << std::hex << status;
  }
}

}  // namespace
}  // namespace pellora
