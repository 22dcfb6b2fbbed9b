// The printer ports: a device or a named pipe, sent one byte at a time, each within a timeout.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

#include "console/io/channel.h"
#include "console/io/file_errors.h"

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

}  // namespace

Channel openPort(const std::string& path, const std::source_location& where) {
  if (path.empty()) raise(ErrorKind::DeviceUnavailable, where);
  // Not blocking: a pipe without a reader fails at the open instead of waiting, and a printer
  // that takes nothing is given up on after the timeout instead of holding the program for ever.
  FileDescriptor fd(openRetrying(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) raise(ErrorKind::DeviceUnavailable, where);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    raise(ErrorKind::DeviceUnavailable, where);
  }
  return Channel(ChannelMode::Write, true, std::move(fd));
}

void sendToPort(Channel& channel, std::string_view bytes, std::chrono::milliseconds timeout,
                ScreenUpdate& screen, const std::source_location& where) {
  // The screen is up to date before the first byte, which may keep the program waiting.
  if (!channel.sentToPort) screen.now();
  channel.sentToPort = true;
  PipeSignalHold hold;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Each byte is handed over as the printer takes it.
    const int error = writeAllWithin(channel.fd.get(), bytes.substr(at, 1), timeout);
    if (error == EPIPE) hold.takeOwnSignal();
    if (error == kNothingTaken) raise(ErrorKind::DeviceUnavailable, where);
    if (error != 0) raise(errorFor(FileOperation::PrinterWrite, error), where);
    countPortColumn(channel, static_cast<std::uint8_t>(bytes[at]));
  }
}

}  // namespace pellora
