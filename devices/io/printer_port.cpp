// The printer ports: a device or a named pipe, sent one byte at a time, each within a timeout;
// or a queue of the print spooler, which takes the same bytes as one job.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "devices/io/channel.h"
#include "devices/io/file_errors.h"

namespace pellora {
namespace {

// A port that is a pipe without a reader would end the process with SIGPIPE; while bytes are
// sent, the signal is held back, and a SIGPIPE that a write itself caused is taken away.
class PipeSignalHold {
 public:
  PipeSignalHold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~PipeSignalHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  PipeSignalHold(const PipeSignalHold&) = delete;
  PipeSignalHold& operator=(const PipeSignalHold&) = delete;
  void takeOwnSignal() {
    if (alreadyPending_) return;
    const timespec none{};
    while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
    }
  }

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
};

// The column after `code` on a printer port, as the port counts it.
void countPortColumn(Channel& channel, std::uint8_t code) {
  if (code == 13) {
    channel.column = 0;
  } else if (code >= 32) {
    ++channel.column;
  } else if (code == 8 && channel.column > 0) {
    --channel.column;
  }
}

// What a port's wait says.
constexpr std::string_view kWaitingFor = "Waiting for ";
constexpr std::string_view kDeviceWait = ": the printer takes nothing.";
constexpr std::string_view kSpoolerWait = ": the print spooler does not answer.";

// A device path, opened as a port.
Channel openDevice(const std::string& path, const std::source_location& where) {
  if (path.empty()) raise(ErrorKind::DeviceUnavailable, where);
  // Not blocking: a pipe without a reader fails at the open instead of waiting, and a printer
  // that takes nothing is given up on after the timeout instead of holding the program for ever.
  FileDescriptor fd(openRetrying(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  // The screen says "Device unavailable" as ever; standard error also says why the system refused
  // (a mistyped path, a pipe nobody reads, no right to the device).
  if (fd.get() < 0)
    throw RunError{ErrorKind::DeviceUnavailable, where, "", 0, std::strerror(errno)};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) raise(ErrorKind::DeviceUnavailable, where);
  // A file that exists stands in for a printer (a port named after a file, to keep the exam as
  // the printer would get it), emptied first as a new exam file is. A missing one is not made:
  // a mistyped device path must not leave a file among the devices.
  const bool file = S_ISREG(info.st_mode);
  if (!file && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    throw RunError{ErrorKind::DeviceUnavailable, where, "", 0, "neither a device nor a file"};
  }
  if (file && ::ftruncate(fd.get(), 0) != 0) raise(ErrorKind::DeviceIoError, where);
  return Channel(ChannelMode::Write, true, std::move(fd));
}

// A signal that asked for the end while a job lasts ends the program as a break, also when it
// cut a wait on the spooler short.
void endIfAsked(const EndSignal& endSignal) {
  if (const int signal = endSignal ? endSignal() : 0; signal != 0) {
    throw KeyboardBreak{signal};
  }
}

// The spooler's failure as the port's: the screen shows the port's message, the line on standard
// error also the queue and what the spooler said.
[[noreturn]] void raiseSpoolerFailure(const SpoolerFailure& failure, std::string_view port,
                                      const std::source_location& where) {
  throw RunError{failure.kind, where, spoolerPortName(port, failure.queue), 0, failure.why};
}

// A queue of the spooler: the job starts at the open, so that a queue that is missing, stopped
// or out of paper is reported right after "Please wait", where a missing port is.
Channel openSpoolerQueue(const std::string& queue, std::string_view port, ChannelTable& table,
                         const std::source_location& where) {
  Spooler* spooler = table.printers.spooler;
  if (spooler == nullptr) raise(ErrorKind::DeviceUnavailable, where);
  // The screen is up to date before the spooler may keep the program waiting.
  table.screen.now();
  Channel channel(ChannelMode::Write, true, FileDescriptor());
  // Held from before the job exists, so that no signal falls between its start and the hold.
  channel.endingHeld = EndingHold(table.holdEndingSignals);
  channel.wait = std::make_unique<PortWait>(
      table, std::string(kWaitingFor) + spoolerPortName(port, queue) + std::string(kSpoolerWait));
  PortWait* const wait = channel.wait.get();
  std::optional<PortWaitScope> waiting(std::in_place, *wait);
  JobStart started = spooler->startJob(
      {.queue = queue,
       .title = table.jobTitle,
       .timeout = table.printers.timeout,
       .stopWaiting = [wait] { return wait->endAsked(); },
       .port = std::string(port),
       .note = [&table](std::string line) { table.warnings.push_back(std::move(line)); }});
  waiting.reset();
  endIfAsked(table.endSignal);
  if (const SpoolerFailure* failure = std::get_if<SpoolerFailure>(&started)) {
    raiseSpoolerFailure(*failure, port, where);
  }
  channel.job = std::move(std::get<std::unique_ptr<SpoolerJob>>(started));
  channel.port = std::string(port);
  channel.name = spoolerPortName(port, channel.job->queue());
  return channel;
}

bool deviceExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int PortWait::endSignal() {
  waiting_ = true;
  if (table_.duringWait) table_.duringWait(what_);
  return table_.endSignal ? table_.endSignal() : 0;
}

void PortWait::end() {
  if (!waiting_) return;
  waiting_ = false;
  if (table_.duringWait) table_.duringWait("");
}

PortTarget portTarget(const PortRoute& route) {
  return portTargetOf(route, deviceExists(route.device));
}

Channel openPort(const PortRoute& route, PortTarget target, std::string_view port,
                 ChannelTable& table, const std::source_location& where) {
  if (target == PortTarget::Spooler) return openSpoolerQueue(*route.queue, port, table, where);
  Channel channel = openDevice(route.device, where);
  channel.wait =
      std::make_unique<PortWait>(table, std::string(kWaitingFor) + std::string(port) + " (" +
                                            route.device + ")" + std::string(kDeviceWait));
  return channel;
}

std::string portName(const PortRoute& route, PortTarget target, std::string_view port) {
  if (target == PortTarget::Device) return route.device;
  return spoolerPortName(port, *route.queue);
}

void finishPort(Channel& channel, ChannelTable& table, const std::source_location& where) {
  if (!channel.job) return;  // a device: the close sends nothing
  std::optional<SpoolerFailure> failed;
  {
    const PortWaitScope waiting(*channel.wait);
    failed = channel.job->finish(channel.pictures);
  }
  endIfAsked(table.endSignal);  // a wait given up because the program is ending
  if (failed) raiseSpoolerFailure(*failed, channel.port, where);
}

void sendToPort(Channel& channel, std::string_view bytes, ChannelTable& table,
                const std::source_location& where) {
  // The screen is up to date before the first byte, which may keep the program waiting.
  if (!channel.sentToPort) table.screen.now();
  channel.sentToPort = true;
  if (channel.job) {
    endIfAsked(table.endSignal);
    std::optional<SpoolerFailure> failed;
    {
      const PortWaitScope waiting(*channel.wait);
      failed = channel.job->write(bytes);
    }
    endIfAsked(table.endSignal);  // a write given up because the program is ending
    if (failed) raiseSpoolerFailure(*failed, channel.port, where);
    for (const char byte : bytes) countPortColumn(channel, static_cast<std::uint8_t>(byte));
    return;
  }
  PipeSignalHold hold;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Each byte is handed over as the printer takes it.
    PortWait* const wait = channel.wait.get();
    int error = 0;
    {
      const PortWaitScope waiting(*wait);
      error = writeAllWithin(channel.fd.get(), bytes.substr(at, 1), table.printers.timeout,
                             [wait] { return wait->endSignal(); });
    }
    if (error == ECANCELED) throw KeyboardBreak{table.endSignal()};
    if (error == EPIPE) hold.takeOwnSignal();
    if (error == kNothingTaken) raise(ErrorKind::DeviceUnavailable, where);
    if (error != 0) raiseFor(FileOperation::PrinterWrite, error, where);
    countPortColumn(channel, static_cast<std::uint8_t>(bytes[at]));
  }
}

}  // namespace pellora
