#pragma once
// How the system's error reports become the errors the user sees, and the signal a port write
// may cause.

#include <errno.h>
#include <signal.h>
#include <time.h>

#include "console/screen/run_error.h"
#include "console/system/system_calls.h"

namespace pellora {

// What was being done when the system reported an error: each has its own table.
enum class FileOperation { PrinterWrite, OpenRead, OpenWrite, OpenAppend, WriteOut, Read };

ErrorKind errorFor(FileOperation operation, int error);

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
