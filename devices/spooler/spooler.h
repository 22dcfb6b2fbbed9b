#pragma once
// The seam to the system's print spooler: one job of plain text for each exam sent to a queue.
// The real one talks to the spooler's scheduler (devices/spooler); tests may give their own.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/run_error.h"

namespace pellora {

// A job being written. It is printed only once finished: destroyed unfinished (an error stop, a
// signal, a failed write), it is cancelled, so the printer never gets half an exam.
class SpoolerJob {
 public:
  virtual ~SpoolerJob() = default;
  // Hands `bytes` on to the job; the reason it could not, or nothing.
  virtual std::optional<ErrorKind> write(std::string_view bytes) = 0;
  // The text is whole; `pictures` (PNG files) follow it as documents of their own, each on its
  // page, where the queue takes images. Then the spooler prints the job. The reason it refused,
  // or nothing.
  virtual std::optional<ErrorKind> finish(const std::vector<std::filesystem::path>& pictures) = 0;
};

struct JobRequest {
  std::string queue;  // "" for the default destination
  std::string title;  // what the queue shows for the job
  // How long the spooler may take to accept bytes before it counts as a printer off line.
  std::chrono::milliseconds timeout{};
  // Asked while the spooler keeps us waiting: true gives up the wait (the program is ending).
  std::function<bool()> stopWaiting;
};

// A started job, or why none could be started.
struct JobStart {
  std::unique_ptr<SpoolerJob> job;
  ErrorKind failure = ErrorKind::DeviceUnavailable;
};

class Spooler {
 public:
  virtual ~Spooler() = default;
  virtual JobStart startJob(const JobRequest& request) = 0;
};

}  // namespace pellora
