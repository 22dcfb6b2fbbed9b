// The print spooler over libcups: each exam is one job whose first document is plain text, so
// that the spooler's text filter lays it out and takes the form feeds of LPT1 as page breaks. Its
// pictures follow as documents of their own where the queue turns images into pages, and the job
// is closed and released: then it prints.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "devices/spooler/cups_job.h"
#include "devices/spooler/queue_state.h"
#include "devices/spooler/system_spooler.h"

namespace pellora {
namespace {

// The refusals that portFailureOfRefusal tells apart, as libcups numbers them.
static_assert(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS == 0x0506 &&
              IPP_STATUS_ERROR_NOT_FOUND == 0x0406 &&
              IPP_STATUS_ERROR_SERVICE_UNAVAILABLE == 0x0502);

// What the scheduler calls a queue without a driver: it hands every document to the printer as
// it is, so that it lists every format, PNG among them, and prints a picture's bytes as text.
constexpr std::string_view kRawQueueModel = "Local Raw Printer";

// A destination looked up on its own thread, with the scheduler's answer when there is none.
// How long the look-up's thread tries to reach a spooler that did not find the queue.
constexpr int kReachWithin = 1000;  // milliseconds, as libcups takes them

struct LookUp {
  cups_dest_t* dest = nullptr;
  ipp_status_t status = IPP_STATUS_OK;
  std::string words;
};

// The user's default (lpoptions, LPDEST, PRINTER), then the server's, for an empty name. libcups
// gives this look-up no way to be cut short (a name it does not find is looked for on the
// network too), so it runs on a thread of its own.
std::optional<LookUp> lookUp(const std::string& queue, SpoolerWaits& waits) {
  waits.startStep();
  return waits.call<LookUp>(
      [queue] {
        LookUp found;
        found.dest = cups().getNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(),
                                         nullptr);
        if (found.dest != nullptr) return found;
        found.status = cups().lastError();
        found.words = spoolerWords();
        // Not there may mean no spooler to ask: that is what the user has to mend.
        const std::string server = cups().server();
        if (const Connection reached(cups().connect(server.c_str(), cups().port(), nullptr,
                                                    AF_UNSPEC, cups().encryption(), 1, kReachWithin,
                                                    nullptr));
            !reached) {
          found.status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
          found.words = "the print spooler at " + server + " cannot be reached";
        }
        return found;
      },
      [](LookUp late) {
        if (late.dest != nullptr) cups().freeDests(1, late.dest);
      });
}

QueueFormats formatsOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  const auto takes = [&](const char* format) {
    return cups().checkDestSupported(http, dest, info, "document-format", format) != 0;
  };
  QueueFormats formats;
  // A queue for a printer that takes its own language only gets the bytes as a device would.
  if (!takes(CUPS_FORMAT_TEXT))
    formats.text = takes(CUPS_FORMAT_RAW) ? CUPS_FORMAT_RAW : CUPS_FORMAT_AUTO;
  if (optionOf(*dest, "printer-model") == kRawQueueModel ||
      optionOf(*dest, "printer-make-and-model") == kRawQueueModel) {
    formats.whyNoPictures = "a raw queue prints a picture's bytes as text";
  } else if (!takes("image/png")) {
    formats.whyNoPictures = "the queue does not turn PNG images into pages";
  } else {
    formats.pictures = true;
  }
  return formats;
}

class CupsSpooler final : public Spooler {
 public:
  JobStart startJob(const JobRequest& request) override {
    if (cupsLibrary() == nullptr) {
      return SpoolerFailure{ErrorKind::DeviceUnavailable, "libcups cannot be loaded"};
    }
    auto waits = std::make_unique<SpoolerWaits>(request.timeout, request.stopWaiting);
    const std::optional<LookUp> found = lookUp(request.queue, *waits);
    if (!found) return waits->failure(request.queue);
    if (found->dest == nullptr) {
      return SpoolerFailure{portFailureOfRefusal(found->status), found->words, request.queue};
    }
    Destination dest(found->dest);
    const std::string queue = dest->name;
    const QueueState state{optionOf(*dest, "printer-state"),
                           optionOf(*dest, "printer-is-accepting-jobs"),
                           optionOf(*dest, "printer-state-reasons")};
    if (const std::optional<ErrorKind> failure = portFailureOf(state)) {
      return SpoolerFailure{*failure, queueTroubleOf(state), queue};
    }

    // The job's own connection to the scheduler, which carries its documents.
    waits->startStep();
    Connection http = connectWithin(*waits);
    if (waits->gaveUp()) return waits->failure(queue);
    if (!http) {
      return SpoolerFailure{ErrorKind::DeviceUnavailable, "the print spooler cannot be reached",
                            queue};
    }
    waits->startStep();
    DestinationInfo info(cups().copyDestInfo(http.get(), dest.get()));
    if (waits->gaveUp()) return waits->failure(queue);
    if (!info) return SpoolerFailure{ErrorKind::DeviceIoError, spoolerWords(), queue};
    const QueueFormats formats = formatsOf(http.get(), dest.get(), info.get());

    // Held until it is whole: a job that is never closed, or closed by the scheduler on its
    // own, never prints.
    cups_option_t hold{const_cast<char*>("job-hold-until"), const_cast<char*>("indefinite")};
    int id = 0;
    waits->startStep();
    const ipp_status_t created = cups().createDestJob(http.get(), dest.get(), info.get(), &id,
                                                      request.title.c_str(), 1, &hold);
    if (waits->gaveUp()) {
      // The scheduler may have made the job without saying so: held, it prints nothing.
      if (request.note) {
        request.note("pellora: " + spoolerPortName(request.port, queue) +
                     ": a job the print spooler did not confirm may be held in the queue, "
                     "unprinted; `lpstat -o " +
                     queue + "` lists it and `cancel` removes it\n");
      }
      return waits->failure(queue);
    }
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || id == 0) {
      return SpoolerFailure{portFailureOfRefusal(created), spoolerWords(), queue};
    }

    // From here on the job exists: every way out cancels it unless it is finished.
    auto job =
        std::make_unique<CupsJob>(CupsJob::Parts{std::move(dest), std::move(info), std::move(http),
                                                 std::move(waits), id, formats},
                                  request);
    if (std::optional<SpoolerFailure> failure = job->startText()) return *failure;
    return job;
  }
};

}  // namespace

std::unique_ptr<Spooler> systemSpooler() {
  return std::make_unique<CupsSpooler>();
}

}  // namespace pellora
