#include "devices/spooler_runs/suite_spooler.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/program_run.h"

namespace pellora::testing {

PrivateSpooler& spooler() {
  static PrivateSpooler instance({
      {.name = "Lpt1Queue"},
      {.name = "Lpt2Queue"},
      {.name = "Home", .isDefault = true},
      {.name = "Mine"},
      {.name = "Stopped", .stopped = true},
      {.name = "Rejecting", .accepting = false},
      {.name = "NoPaper", .stopped = true, .reason = "media-empty-error"},
      {.name = "PaperNeeded", .reason = "media-needed-warning"},
      {.name = "Denied", .denyUs = true},
      {.name = "CutShort"},
      {.name = "Figures", .driver = Driver::Pages},
      {.name = "RawFigures"},
      {.name = "OctetOnly", .driver = Driver::OctetOnly},
  });
  return instance;
}

std::string sixGroupPool() {
  std::vector<std::string> lines;
  for (int group = 1; group <= 6; ++group) {
    const std::string groupId = "T1" + std::string(1, static_cast<char>('A' + group - 1));
    lines.push_back(groupId + " [    2]");
    for (int question = 1; question <= 2; ++question) {
      const std::string id = groupId + "0" + std::to_string(question);
      lines.push_back(id + "|B Which answer of question " + id + " is the right one?");
      for (const char* answer : {"The first", "The second", "The third", "The fourth"}) {
        lines.push_back(answer);
      }
    }
  }
  return poolBytes(lines);
}

NewJob::NewJob(std::string queue)
    : queue_(std::move(queue)), before_(spooler().settledJobs(queue_).size()) {}

std::string NewJob::printed() const {
  const std::vector<JobSeen> jobs = spooler().settledJobs(queue_);
  EXPECT_EQ(jobs.size(), before_ + 1) << queue_;
  if (jobs.size() != before_ + 1) return "";
  EXPECT_EQ(jobs.back().state, kCompleted);
  EXPECT_EQ(jobs.back().title, "Pellora element 2 exam");
  return spooler().printedBytes(queue_, jobs.back().id);
}

bool NewJob::cancelled() const {
  const std::vector<JobSeen> jobs = spooler().settledJobs(queue_);
  return jobs.size() == before_ + 1 && jobs.back().state == kCanceled &&
         spooler().printedBytes(queue_, jobs.back().id).empty();
}

bool NewJob::neverPrinted() const {
  const std::vector<JobSeen> jobs = spooler().jobsNow(queue_);
  if (jobs.size() == before_) return true;
  return jobs.size() == before_ + 1 &&
         (jobs.back().state == kCanceled || jobs.back().state == kHeld) &&
         spooler().printedBytes(queue_, jobs.back().id).empty();
}

}  // namespace pellora::testing
