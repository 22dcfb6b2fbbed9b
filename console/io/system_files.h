#pragma once
// The file system and device calls under the channels: descriptors, retries, and how the
// system's error reports become the errors the user sees.

#include <errno.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "console/screen/run_error.h"

namespace pellora {

// An open file descriptor, closed when it goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { close(); }
  int get() const { return fd_; }
  // 0, or the errno of a failed close (some file systems report a full disk only here).
  int close() {
    if (fd_ < 0) return 0;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;  // after EINTR the descriptor is gone
  }

 private:
  int fd_ = -1;
};

// What was being done when the system reported an error: each has its own table.
enum class FileOperation { PrinterWrite, OpenRead, OpenWrite, OpenAppend, WriteOut, Read };

ErrorKind errorFor(FileOperation operation, int error);

// ftruncate and open, retried when a signal interrupts them.
int truncateRetrying(int fd, off_t length);
int openRetrying(const char* path, int flags);

// A port that is a pipe without a reader would end the process with SIGPIPE; while one byte is
// sent, the signal is held back, and a SIGPIPE that the write itself caused is taken away.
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

}  // namespace pellora
