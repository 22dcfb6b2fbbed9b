#pragma once
// A job on the print spooler over libcups, and the waits on the scheduler's answers, each bounded
// by the printer timeout and cut short when the program is ending.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/spooler/bounded_call.h"
#include "devices/spooler/cups_library.h"
#include "devices/spooler/spooler.h"

namespace pellora {

// Loaded by the time a job is started.
inline const CupsLibrary& cups() {
  return *cupsLibrary();
}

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

// The waits of one job on the scheduler. Each step starts its own wait of the printer timeout;
// once a wait is given up (the time is over, or the program is ending), the job goes no further.
class SpoolerWaits {
 public:
  SpoolerWaits(std::chrono::milliseconds timeout, std::function<bool()> stopWaiting)
      : timeout_(timeout), stopWaiting_(std::move(stopWaiting)) {}
  // The next step begins: its wait ends at the printer timeout from now.
  void startStep() { deadline_ = std::chrono::steady_clock::now() + timeout_; }
  // The same, shorter where `longest` is: a wait with little time left for it.
  void startStep(std::chrono::milliseconds longest) {
    deadline_ = std::chrono::steady_clock::now() + std::min(timeout_, longest);
  }
  // Asks the program's wish to go on, and the time, while libcups waits on `http`.
  void watch(http_t* http);
  // A call with no way to cut it short, on a thread of its own, until the step's deadline.
  template <typename Result>
  std::optional<Result> call(std::function<Result()> run, std::function<void(Result)> discard) {
    BoundedResult<Result> done =
        callWithin(std::move(run), std::move(discard), deadline_, stopWaiting_);
    if (done.end == CallEnd::Done) return std::move(done.result);
    end_ = done.end;
    return std::nullopt;
  }
  bool gaveUp() const { return end_ != CallEnd::Done; }
  bool stopped() const { return end_ == CallEnd::Stopped; }
  bool stopAsked() const { return stopWaiting_ && stopWaiting_(); }
  std::chrono::milliseconds timeout() const { return timeout_; }
  // What is left of the step's wait.
  std::chrono::milliseconds left() const {
    return std::chrono::ceil<std::chrono::milliseconds>(deadline_ -
                                                        std::chrono::steady_clock::now());
  }
  // Why the job goes no further, once a wait was given up.
  SpoolerFailure failure(std::string queue) const;

 private:
  static int keepWaiting(http_t* http, void* self);

  std::chrono::milliseconds timeout_;
  std::function<bool()> stopWaiting_;
  std::chrono::steady_clock::time_point deadline_{};
  CallEnd end_ = CallEnd::Done;
};

// A connection of our own to the scheduler, opened within the step's wait; nullptr when the wait
// was given up or the scheduler cannot be reached.
Connection connectWithin(SpoolerWaits& waits);

// The value of the destination's option `name`; "" when it has none.
std::string_view optionOf(const cups_dest_t& dest, const char* name);

// The scheduler's last answer on this thread, in its own words; "" when it said nothing.
std::string spoolerWords();

// What a queue takes.
struct QueueFormats {
  const char* text = CUPS_FORMAT_TEXT;  // the format the exam's text is sent as
  bool pictures = false;                // PNG files are turned into pages
  std::string whyNoPictures = {};       // for the note, when they are not
};

// A job that exists in its queue, held there until it is finished; its first document, the
// text, is started.
class CupsJob final : public SpoolerJob {
 public:
  struct Parts {
    Destination dest;
    DestinationInfo info;
    Connection http;
    std::unique_ptr<SpoolerWaits> waits;
    int id = 0;
    QueueFormats formats;
  };
  CupsJob(Parts parts, const JobRequest& request);
  ~CupsJob() override;
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  const std::string& queue() const override { return queue_; }
  std::optional<SpoolerFailure> write(std::string_view bytes) override;
  std::optional<SpoolerFailure> finish(const std::vector<std::filesystem::path>& pictures) override;
  // The first document: the text of the exam.
  std::optional<SpoolerFailure> startText();

 private:
  std::optional<SpoolerFailure> startDocument(const char* name, const char* format);
  std::optional<SpoolerFailure> endDocument();
  std::optional<SpoolerFailure> sendPicture(const std::filesystem::path& picture);
  std::optional<SpoolerFailure> refusal(int status) const;
  std::optional<SpoolerFailure> release();
  bool cancel();
  void note(const std::string& text) const;

  Parts parts_;
  std::string queue_;
  std::string port_;
  std::function<void(std::string)> note_;
  bool finished_ = false;
};

}  // namespace pellora
