// The print spooler over libcups: each exam is one job whose first document is plain text, so
// that the spooler's text filter lays it out and takes the form feeds of LPT1 as page breaks. Its
// pictures follow as documents of their own, and the job is closed: then it prints.

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "devices/spooler/cups_library.h"
#include "devices/spooler/queue_state.h"
#include "devices/spooler/system_spooler.h"

namespace pellora {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Loaded by the time a job is started.
const CupsLibrary& cups() {
  return *cupsLibrary();
}

// How often a wait on the spooler looks whether the program is ending.
constexpr double kLookEverySeconds = 0.1;
// How long a connection to the scheduler may take to open.
constexpr int kConnectMilliseconds = 30000;
constexpr const char* kDocumentName = "exam";
constexpr const char* kPictureFormat = "image/png";

struct DestinationFree {
  void operator()(cups_dest_t* dest) const { cups().freeDests(1, dest); }
};
struct DestinationInfoFree {
  void operator()(cups_dinfo_t* info) const { cups().freeDestInfo(info); }
};
struct ConnectionClose {
  void operator()(http_t* http) const { cups().close(http); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationFree>;
using DestinationInfo = std::unique_ptr<cups_dinfo_t, DestinationInfoFree>;
using Connection = std::unique_ptr<http_t, ConnectionClose>;

bool failed(ipp_status_t status) {
  return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The scheduler's refusal of a job, as the port's failure.
ErrorKind failureOfRefusal(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return ErrorKind::DeviceTimeout;
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return ErrorKind::DeviceUnavailable;
    default:
      return ErrorKind::DeviceIoError;
  }
}

std::string_view optionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cups().getOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// The wait for the cancel of a job, given up at its deadline.
struct CancelWait {
  SteadyClock::time_point deadline;
  static int keepWaiting(http_t* /*http*/, void* self) {
    return SteadyClock::now() < static_cast<CancelWait*>(self)->deadline ? 1 : 0;
  }
};

class CupsJob final : public SpoolerJob {
 public:
  CupsJob(Destination dest, DestinationInfo info, Connection http, int id,
          const JobRequest& request)
      : dest_(std::move(dest)),
        info_(std::move(info)),
        http_(std::move(http)),
        id_(id),
        timeout_(request.timeout),
        stopWaiting_(request.stopWaiting) {
    cups().setTimeout(http_.get(), kLookEverySeconds, &CupsJob::keepWaiting, this);
  }

  // Unfinished: the document is abandoned with its connection, then the job is cancelled on a
  // connection of its own, as the one of the document is in the middle of a request. That wait
  // too ends after the printer timeout: a spooler that no longer answers keeps no program from
  // ending, and the job it holds was never closed.
  ~CupsJob() override {
    if (finished_) return;
    http_.reset();
    const auto timeoutMs = static_cast<int>(timeout_.count());
    Connection cancel(cups().connect(cups().server(), cups().port(), nullptr, AF_UNSPEC,
                                     cups().encryption(), 1, timeoutMs, nullptr));
    if (!cancel) return;
    CancelWait wait{SteadyClock::now() + timeout_};
    cups().setTimeout(cancel.get(), kLookEverySeconds, &CancelWait::keepWaiting, &wait);
    cups().cancelDestJob(cancel.get(), dest_.get(), id_);
  }
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  std::optional<ErrorKind> write(std::string_view bytes) override {
    if (gaveUp_) return givenUp();
    // No bytes would be sent as the chunk that ends the document.
    if (bytes.empty()) return std::nullopt;
    startWait();
    // libcups collects small writes and sends them in large pieces. A wait it gave up on may
    // still be reported as sent, with the bytes it held dropped: that is a failure all the same,
    // never a job printed short.
    const bool sent =
        cups().writeRequestData(http_.get(), bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
    if (gaveUp_) return givenUp();
    if (sent) return std::nullopt;
    return ErrorKind::DeviceIoError;
  }

  // Every document is sent as not the last one, as the pictures are known only at the end; the
  // close says that the job is whole.
  bool startDocument(const char* name, const char* format) {
    return !gaveUp_ &&
           cups().startDestDocument(http_.get(), dest_.get(), info_.get(), id_, name, format, 0,
                                    nullptr, 0) == HTTP_STATUS_CONTINUE &&
           !gaveUp_;
  }

  std::optional<ErrorKind> finish(const std::vector<std::filesystem::path>& pictures) override {
    if (gaveUp_) return givenUp();
    if (const std::optional<ErrorKind> failure = endDocument()) return failure;
    // A queue that takes no images still prints the exam, without its pictures.
    const bool takesPictures =
        !pictures.empty() && cups().checkDestSupported(http_.get(), dest_.get(), info_.get(),
                                                       "document-format", kPictureFormat) != 0;
    for (const std::filesystem::path& picture : takesPictures ? pictures : NoPictures{}) {
      std::ifstream in(picture, std::ios::binary);
      if (!in) continue;  // gone since it was found: the exam goes without it
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!startDocument(picture.filename().c_str(), kPictureFormat)) {
        return ErrorKind::DeviceIoError;
      }
      if (const std::optional<ErrorKind> failure = write(bytes)) return failure;
      if (const std::optional<ErrorKind> failure = endDocument()) return failure;
    }
    startWait();
    const ipp_status_t closed = cups().closeDestJob(http_.get(), dest_.get(), info_.get(), id_);
    if (gaveUp_) return givenUp();
    if (failed(closed)) return failureOfRefusal(closed);
    finished_ = true;
    return std::nullopt;
  }

 private:
  using NoPictures = std::vector<std::filesystem::path>;

  std::optional<ErrorKind> endDocument() {
    startWait();
    const ipp_status_t status = cups().finishDestDocument(http_.get(), dest_.get(), info_.get());
    if (gaveUp_) return givenUp();
    if (failed(status)) return failureOfRefusal(status);
    return std::nullopt;
  }

  void startWait() { waitStarted_ = SteadyClock::now(); }

  // Once a wait is given up, the connection is in the middle of a request: the job goes no
  // further, and is cancelled on a connection of its own.
  ErrorKind givenUp() const {
    return timedOut_ ? ErrorKind::DeviceTimeout : ErrorKind::DeviceIoError;
  }

  // Called by libcups while it waits for the spooler; 0 gives the wait up.
  static int keepWaiting(http_t* /*http*/, void* self) {
    CupsJob& job = *static_cast<CupsJob*>(self);
    if (job.stopWaiting_ && job.stopWaiting_()) {
      job.gaveUp_ = true;
      return 0;
    }
    if (SteadyClock::now() - job.waitStarted_ >= job.timeout_) {
      job.timedOut_ = job.gaveUp_ = true;
      return 0;
    }
    return 1;
  }

  Destination dest_;
  DestinationInfo info_;
  Connection http_;
  int id_;
  std::chrono::milliseconds timeout_;
  std::function<bool()> stopWaiting_;
  SteadyClock::time_point waitStarted_{};
  bool timedOut_ = false;
  bool gaveUp_ = false;
  bool finished_ = false;
};

class CupsSpooler final : public Spooler {
 public:
  JobStart startJob(const JobRequest& request) override {
    if (cupsLibrary() == nullptr) return {nullptr, ErrorKind::DeviceUnavailable};
    // The user's default (lpoptions, LPDEST, PRINTER), then the server's, for an empty name.
    Destination dest(cups().getNamedDest(
        CUPS_HTTP_DEFAULT, request.queue.empty() ? nullptr : request.queue.c_str(), nullptr));
    if (!dest) return {nullptr, ErrorKind::DeviceUnavailable};
    const QueueState state{optionOf(*dest, "printer-state"),
                           optionOf(*dest, "printer-is-accepting-jobs"),
                           optionOf(*dest, "printer-state-reasons")};
    if (const std::optional<ErrorKind> failure = portFailureOf(state)) return {nullptr, *failure};

    // The job's own connection to the scheduler, which carries its document.
    Connection http(cups().connect(cups().server(), cups().port(), nullptr, AF_UNSPEC,
                                   cups().encryption(), 1, kConnectMilliseconds, nullptr));
    if (!http) return {nullptr, ErrorKind::DeviceUnavailable};
    DestinationInfo info(cups().copyDestInfo(http.get(), dest.get()));
    if (!info) return {nullptr, ErrorKind::DeviceIoError};
    int id = 0;
    const ipp_status_t created = cups().createDestJob(http.get(), dest.get(), info.get(), &id,
                                                      request.title.c_str(), 0, nullptr);
    if (failed(created) || id == 0) return {nullptr, failureOfRefusal(created)};

    // From here on the job exists: every way out cancels it unless it is finished.
    auto job =
        std::make_unique<CupsJob>(std::move(dest), std::move(info), std::move(http), id, request);
    if (!job->startDocument(kDocumentName, CUPS_FORMAT_TEXT)) {
      return {nullptr, ErrorKind::DeviceIoError};
    }
    return {std::move(job), ErrorKind::DeviceUnavailable};
  }
};

}  // namespace

std::unique_ptr<Spooler> systemSpooler() {
  return std::make_unique<CupsSpooler>();
}

}  // namespace pellora
