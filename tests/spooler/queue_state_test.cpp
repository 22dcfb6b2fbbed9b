#include "devices/spooler/queue_state.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace pellora
