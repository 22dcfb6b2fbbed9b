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
#include <variant>
#include <vector>

#include "ground/run_error.h"

namespace pellora {

// Why the spooler did not do what it was asked.
struct SpoolerFailure {
  ErrorKind kind;       // the port's failure
  std::string why{};    // in the spooler's own words where it gave them: "the queue is paused"
  std::string queue{};  // the queue it concerns, once known ("" while the default is looked up)
};

// A job being written. It is held in its queue until it is whole, and printed only once
// finished: destroyed unfinished (an error stop, a signal, a failed write), it is cancelled, so
// the printer never gets half an exam, and where the spooler cannot be reached to cancel it, the
// job is named for the user to cancel.
class SpoolerJob {
 public:
  virtual ~SpoolerJob() = default;
  // The queue the job is in: the one asked for, or the default destination found.
  virtual const std::string& queue() const = 0;
  // Hands `bytes` on to the job; the reason it could not, or nothing.
  virtual std::optional<SpoolerFailure> write(std::string_view bytes) = 0;
  // The text is whole; `pictures` (PNG files) follow it as documents of their own, each on its
  // page, where the queue turns images into pages. Then the spooler prints the job. The reason
  // it refused, or nothing.
  virtual std::optional<SpoolerFailure> finish(
      const std::vector<std::filesystem::path>& pictures) = 0;
};

struct JobRequest {
  std::string queue;  // "" for the default destination
  std::string title;  // what the queue shows for the job
  // How long each step (a look-up, a connection, a request, a write) may keep us waiting before
  // the spooler counts as a printer off line.
  std::chrono::milliseconds timeout{};
  // Asked while the spooler keeps us waiting: true gives up the wait (the program is ending).
  std::function<bool()> stopWaiting = {};
  // The port the job prints for ("LPT1"), as its notes name it.
  std::string port = {};
  // Takes a line for standard error, said once the terminal is given back: figures left out, a
  // job that could not be cancelled.
  std::function<void(std::string)> note = {};
};

// A started job, or why none could be started.
using JobStart = std::variant<std::unique_ptr<SpoolerJob>, SpoolerFailure>;

class Spooler {
 public:
  virtual ~Spooler() = default;
  virtual JobStart startJob(const JobRequest& request) = 0;
};

// What the messages call a port that prints to `queue` ("" for the default destination not yet
// found): "LPT1 (queue Office_Laser)", "LPT1 (the default printer)".
std::string spoolerPortName(std::string_view port, std::string_view queue);

}  // namespace pellora
