#include "devices/system/system_calls.h"

#include <fcntl.h>

#include <optional>
#include <thread>

namespace pellora {
namespace {

using Clock = std::chrono::steady_clock;

// How long a busy lock, or a device that claims room and takes nothing, rests between tries.
constexpr std::chrono::milliseconds kRetryPause{10};
// The longest a wait goes without asking whether the program is to end. The signal itself cuts
// a wait short (poll gives EINTR); this covers one that came just before the wait began.
constexpr std::chrono::milliseconds kEndLook{100};

}  // namespace

int waitForRoomUntil(int fd, std::optional<Clock::time_point> deadline,
                     const EndSignal& endSignal) {
  for (;;) {
    if (endAsked(endSignal)) return ECANCELED;
    int waitMs = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) return ETIMEDOUT;
      waitMs = static_cast<int>(left.count());
    }
    if (endSignal && (waitMs < 0 || waitMs > kEndLook.count())) {
      waitMs = static_cast<int>(kEndLook.count());
    }
    pollfd ready{fd, POLLOUT, 0};
    const int polled = rawCall<&RawCalls::poll>(::poll, &ready, nfds_t{1}, waitMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return errno;
    if (polled == 0) continue;  // the deadline and the end are checked above
    // A device that does not take part in poll always reads as ready: rest a little, so that
    // trying again does not spin.
    std::this_thread::sleep_for(kRetryPause);
    return 0;
  }
}

bool endAsked(const EndSignal& endSignal) {
  return endSignal && endSignal() != 0;
}

RawCalls systemCalls() {
  return {
      [](int fd, void* into, std::size_t size) { return ::read(fd, into, size); },
      [](int fd, void* into, std::size_t size, off_t offset) {
        return ::pread(fd, into, size, offset);
      },
      [](int fd, const void* from, std::size_t size) { return ::write(fd, from, size); },
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, off_t length) { return ::ftruncate(fd, length); },
      [](pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); },
      [](int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); },
  };
}

RawCalls*& replacedCalls() {
  static RawCalls* replaced = nullptr;
  return replaced;
}

ssize_t readAllAt(int fd, void* into, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = rawCall<&RawCalls::pread>(::pread, fd, static_cast<char*>(into) + got,
                                                size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

int writeAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                   const EndSignal& endSignal) {
  // The time runs afresh whenever bytes were taken: a slow printer that keeps taking them is no
  // fault.
  std::size_t left = bytes.size() + 1;
  Clock::time_point deadline;
  return writeAllWaiting(fd, bytes, [&](std::size_t stillToGo) {
    if (stillToGo < left) deadline = Clock::now() + timeout;
    left = stillToGo;
    return waitForRoomUntil(fd, deadline, endSignal);
  });
}

int openRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = rawCall<&RawCalls::open>(::open, path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int truncateRetrying(int fd, off_t length) {
  int result;
  do {
    result = rawCall<&RawCalls::ftruncate>(::ftruncate, fd, length);
  } while (result != 0 && errno == EINTR);
  return result;
}

int lockWithin(int fd, std::chrono::milliseconds timeout, const std::function<void()>& beforeWait,
               const EndSignal& endSignal) {
  const Clock::time_point deadline = Clock::now() + timeout;
  bool waited = false;
  for (;;) {
    // A lock of the open file, not of the process: it conflicts with every other open of the
    // file, in this process too, and with the record locks of other programs.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (rawCall<&RawCalls::lock>(::fcntl, fd, F_OFD_SETLK, &whole) == 0) return 0;
    if (errno == EINTR) continue;
    // Without locks here (an old kernel, a file system that keeps none) the file is written as
    // it always was.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return 0;
    if (errno != EAGAIN && errno != EACCES) return errno;
    if (endAsked(endSignal)) return ECANCELED;
    if (Clock::now() >= deadline) return EAGAIN;
    if (!waited && beforeWait) beforeWait();
    waited = true;
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace pellora
