// A job of the print spooler: created held, its text and pictures sent as documents, closed, and
// only then released to print. A job cut short anywhere on the way is cancelled; held, it cannot
// print meanwhile, whatever the scheduler does with a job that is never closed.

#include "devices/spooler/cups_job.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "devices/spooler/queue_state.h"

namespace pellora {
namespace {

// How long a cancel may wait after the spooler did not answer, or while the program ends on a
// signal: the user asked to end at once, a spooler that did not answer will not answer the
// cancel either, and a held job prints nothing if the cancel does not get through.
constexpr std::chrono::milliseconds kShortCancel{500};
constexpr const char* kDocumentName = "exam";
constexpr const char* kPictureFormat = "image/png";
// A picture is sent in pieces of this size, never read whole.
constexpr std::size_t kPicturePiece = 64 * 1024;

// A wait as libcups takes it: whole milliseconds, at least one (0 would not wait at all).
int libcupsMsec(std::chrono::milliseconds wait) {
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 1));
}

bool failed(ipp_status_t status) {
  return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// "10 seconds", "1 second", "500 ms".
std::string durationWords(std::chrono::milliseconds time) {
  if (time.count() % 1000 != 0) return std::to_string(time.count()) + " ms";
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// A request about job `id` of the queue at `printerUri`, made by `user`.
ipp_t* jobRequest(ipp_op_t operation, const std::string& printerUri, int id,
                  const std::string& user) {
  ipp_t* request = cups().newRequest(operation);
  cups().addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   printerUri.c_str());
  cups().addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  cups().addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   user.c_str());
  return request;
}

}  // namespace

std::string_view optionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cups().getOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

void SpoolerWaits::watch(http_t* http) {
  // libcups asks whether to go on as often as the waits of the calls on their threads look.
  cups().setTimeout(http, std::chrono::duration<double>(kStopLookEvery).count(),
                    &SpoolerWaits::keepWaiting, this);
}

int SpoolerWaits::keepWaiting(http_t* /*http*/, void* self) {
  SpoolerWaits& waits = *static_cast<SpoolerWaits*>(self);
  if (waits.gaveUp()) return 0;
  if (waits.stopAsked()) {
    waits.end_ = CallEnd::Stopped;
    return 0;
  }
  if (std::chrono::steady_clock::now() >= waits.deadline_) {
    waits.end_ = CallEnd::TimedOut;
    return 0;
  }
  return 1;
}

SpoolerFailure SpoolerWaits::failure(std::string queue) const {
  if (stopped()) return {ErrorKind::DeviceIoError, "the program was asked to end", queue};
  return {ErrorKind::DeviceTimeout,
          "the print spooler did not answer within " + durationWords(timeout_), queue};
}

Connection connectWithin(SpoolerWaits& waits) {
  struct Server {
    std::string host;
    int port;
    http_encryption_t encryption;
  };
  // Read here: libcups keeps them for each thread, from the environment and the client files.
  const Server server{cups().server(), cups().port(), cups().encryption()};
  const std::chrono::milliseconds left = waits.left();
  std::optional<http_t*> http = waits.call<http_t*>(
      [server, left] {
        return cups().connect(server.host.c_str(), server.port, nullptr, AF_UNSPEC,
                              server.encryption, 1, libcupsMsec(left), nullptr);
      },
      [](http_t* late) {
        if (late != nullptr) cups().close(late);
      });
  if (!http || *http == nullptr) return nullptr;
  Connection connection(*http);
  waits.watch(connection.get());
  return connection;
}

std::string spoolerWords() {
  const char* words = cups().lastErrorString();
  return words == nullptr ? std::string() : std::string(words);
}

CupsJob::CupsJob(Parts parts, const JobRequest& request)
    : parts_(std::move(parts)),
      queue_(parts_.dest->name),
      port_(request.port),
      note_(request.note) {}

// Unfinished: the document is abandoned with its connection, then the job is cancelled on a
// connection of its own, as the one of the document is in the middle of a request. A job the
// spooler does not let us cancel is named, for the user to cancel; held, it prints nothing.
CupsJob::~CupsJob() {
  if (finished_) return;
  parts_.http.reset();
  if (cancel()) return;
  const std::string job = queue_ + "-" + std::to_string(parts_.id);
  note("job " + job + " could not be cancelled and is held in its queue, unprinted; `cancel " +
       job + "` removes it");
}

// The cancel runs whole on a thread of its own, on a connection of its own: libcups waits up to
// a second for a scheduler's first answer to a request before it asks whether to go on, and a
// program that ends must not wait for that.
bool CupsJob::cancel() {
  SpoolerWaits waits(parts_.waits->timeout(), {});
  if (parts_.waits->gaveUp() || parts_.waits->stopAsked()) {
    waits.startStep(kShortCancel);
  } else {
    waits.startStep();
  }
  struct Cancel {
    std::string host;
    int port;
    http_encryption_t encryption;
    std::string printerUri;
    std::string user;
    int id;
    std::chrono::milliseconds left;
  };
  const Cancel job{
      cups().server(),     cups().port(),
      cups().encryption(), std::string(optionOf(*parts_.dest, "printer-uri-supported")),
      cups().user(),       parts_.id,
      waits.left()};
  const std::optional<ipp_status_t> status = waits.call<ipp_status_t>(
      [job] {
        const Connection http(cups().connect(job.host.c_str(), job.port, nullptr, AF_UNSPEC,
                                             job.encryption, 1, libcupsMsec(job.left), nullptr));
        if (!http) return IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        cups().deleteIpp(cups().doRequest(
            http.get(), jobRequest(IPP_OP_CANCEL_JOB, job.printerUri, job.id, job.user), "/jobs/"));
        return cups().lastError();
      },
      [](ipp_status_t) {});
  // A job that is already over (cancelled or done) needs no cancel.
  return status && (!failed(*status) || *status == IPP_STATUS_ERROR_NOT_POSSIBLE);
}

void CupsJob::note(const std::string& text) const {
  if (note_) note_("pellora: " + spoolerPortName(port_, queue_) + ": " + text + "\n");
}

std::optional<SpoolerFailure> CupsJob::refusal(int status) const {
  return SpoolerFailure{portFailureOfRefusal(status), spoolerWords(), queue_};
}

std::optional<SpoolerFailure> CupsJob::write(std::string_view bytes) {
  SpoolerWaits& waits = *parts_.waits;
  if (waits.gaveUp()) return waits.failure(queue_);
  // No bytes would be sent as the chunk that ends the document.
  if (bytes.empty()) return std::nullopt;
  waits.startStep();
  // libcups collects small writes and sends them in large pieces. A wait it gave up on may
  // still be reported as sent, with the bytes it held dropped: that is a failure all the same,
  // never a job printed short.
  const bool sent = cups().writeRequestData(parts_.http.get(), bytes.data(), bytes.size()) ==
                    HTTP_STATUS_CONTINUE;
  if (waits.gaveUp()) return waits.failure(queue_);
  if (sent) return std::nullopt;
  return SpoolerFailure{ErrorKind::DeviceIoError, spoolerWords(), queue_};
}

std::optional<SpoolerFailure> CupsJob::startText() {
  return startDocument(kDocumentName, parts_.formats.text);
}

// Every document is sent as not the last one, as the pictures are known only at the end; the
// close says that the job is whole.
std::optional<SpoolerFailure> CupsJob::startDocument(const char* name, const char* format) {
  SpoolerWaits& waits = *parts_.waits;
  if (waits.gaveUp()) return waits.failure(queue_);
  waits.startStep();
  const http_status_t started =
      cups().startDestDocument(parts_.http.get(), parts_.dest.get(), parts_.info.get(), parts_.id,
                               name, format, 0, nullptr, 0);
  if (waits.gaveUp()) return waits.failure(queue_);
  if (started != HTTP_STATUS_CONTINUE) {
    return SpoolerFailure{ErrorKind::DeviceIoError, spoolerWords(), queue_};
  }
  return std::nullopt;
}

std::optional<SpoolerFailure> CupsJob::endDocument() {
  SpoolerWaits& waits = *parts_.waits;
  if (waits.gaveUp()) return waits.failure(queue_);
  waits.startStep();
  const ipp_status_t status =
      cups().finishDestDocument(parts_.http.get(), parts_.dest.get(), parts_.info.get());
  if (waits.gaveUp()) return waits.failure(queue_);
  if (failed(status)) return refusal(status);
  return std::nullopt;
}

// A picture, read and sent a piece at a time. One that cannot be opened is left out with a note:
// the exam prints without it.
std::optional<SpoolerFailure> CupsJob::sendPicture(const std::filesystem::path& picture) {
  errno = 0;
  std::ifstream in(picture, std::ios::binary);
  if (!in) {
    const int error = errno;
    note("figure " + picture.string() +
         " left out: " + (error != 0 ? std::strerror(error) : "it cannot be read"));
    return std::nullopt;
  }
  if (auto failure = startDocument(picture.filename().c_str(), kPictureFormat)) return failure;
  std::array<char, kPicturePiece> piece;
  while (in) {
    in.read(piece.data(), piece.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    if (auto failure = write({piece.data(), got})) return failure;
  }
  // A file that fails part-way would print as a broken picture: the job goes no further.
  if (in.bad()) {
    return SpoolerFailure{ErrorKind::DeviceIoError,
                          "figure " + picture.string() + " cannot be read", queue_};
  }
  return endDocument();
}

// The scheduler is told that the held job may print now.
std::optional<SpoolerFailure> CupsJob::release() {
  SpoolerWaits& waits = *parts_.waits;
  waits.startStep();
  cups().deleteIpp(cups().doRequest(
      parts_.http.get(),
      jobRequest(IPP_OP_RELEASE_JOB, std::string(optionOf(*parts_.dest, "printer-uri-supported")),
                 parts_.id, cups().user()),
      "/jobs/"));
  if (waits.gaveUp()) return waits.failure(queue_);
  if (const ipp_status_t status = cups().lastError(); failed(status)) return refusal(status);
  return std::nullopt;
}

std::optional<SpoolerFailure> CupsJob::finish(const std::vector<std::filesystem::path>& pictures) {
  SpoolerWaits& waits = *parts_.waits;
  if (auto failure = endDocument()) return failure;
  if (!pictures.empty() && !parts_.formats.pictures) {
    note("the figures were left out: " + parts_.formats.whyNoPictures);
  }
  if (parts_.formats.pictures) {
    for (const std::filesystem::path& picture : pictures) {
      if (auto failure = sendPicture(picture)) return failure;
    }
  }
  waits.startStep();
  const ipp_status_t closed =
      cups().closeDestJob(parts_.http.get(), parts_.dest.get(), parts_.info.get(), parts_.id);
  if (waits.gaveUp()) return waits.failure(queue_);
  if (failed(closed)) return refusal(closed);
  if (auto failure = release()) return failure;
  finished_ = true;
  return std::nullopt;
}

}  // namespace pellora
