#pragma once
// The system calls that files, printer ports and the terminal make, with the retries every caller
// needs (an interrupted call, a short write), over one table of raw calls that tests replace to
// make the calls fail.

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace pellora {

// The raw calls, one entry each; tests put failing ones in their place (tests/support).
struct RawCalls {
  std::function<ssize_t(int fd, void* into, std::size_t size)> read;
  std::function<ssize_t(int fd, void* into, std::size_t size, off_t offset)> pread;
  std::function<ssize_t(int fd, const void* from, std::size_t size)> write;
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(pollfd* fds, nfds_t count, int timeoutMs)> poll;
  // fcntl with a lock command (F_OFD_SETLK and the like).
  std::function<int(int fd, int command, struct flock* lock)> lock;
};

// The calls of the system itself.
RawCalls systemCalls();
// The calls put in place of the system's own for a while (tests make calls fail so), or nullptr:
// then every call below goes to the system directly, without the indirection of a function
// object on each read and write of a pool and an exam.
RawCalls*& replacedCalls();

// What a write gives back besides 0 (all taken) and an errno: the system took no byte and said
// nothing about why.
inline constexpr int kNothingTaken = -1;

// The call `Call` of the calls put in place, or the system's own `system`.
template <auto Call, typename System, typename... Arguments>
auto rawCall(System system, Arguments... arguments) {
  if (const RawCalls* replaced = replacedCalls()) return (replaced->*Call)(arguments...);
  return system(arguments...);
}

// The reads of a pool's blocks and the writes of an exam's are inline below, so that each is made
// at the depth of the loop that takes or fills the block: the processor does not foresee a return
// from a frame that was open across a system call, and each such frame costs on every block.

// Read, retried when a signal interrupts it: the byte count, or -1 with errno set.
inline ssize_t readRetrying(int fd, void* into, std::size_t size) {
  ssize_t got;
  do {
    got = rawCall<&RawCalls::read>(::read, fd, into, size);
  } while (got < 0 && errno == EINTR);
  return got;
}
// Reads at `offset` until `size` bytes or the end of the file: the byte count, or -1 with errno.
ssize_t readAllAt(int fd, void* into, std::size_t size, off_t offset);
// Asked while a wait goes on: the signal that asked the program to end (SIGINT from outside), or
// 0. A wait that hears one gives up at once with ECANCELED.
using EndSignal = std::function<int()>;
// Whether `endSignal` says that the program is to end.
bool endAsked(const EndSignal& endSignal);

// Waits until `fd` takes bytes again or `deadline` passes (ETIMEDOUT), or the program is asked to
// end (ECANCELED); 0 to try the write again.
int waitForRoomUntil(int fd, std::optional<std::chrono::steady_clock::time_point> deadline,
                     const EndSignal& endSignal);

// Writes until every byte is taken; `waitForRoom` is asked, with the count of bytes still to go,
// whenever the descriptor takes nothing for now (EAGAIN), and gives 0 to try again or the errno
// to give up with.
template <typename WaitForRoom>
[[gnu::always_inline]] inline int writeAllWaiting(int fd, std::string_view bytes,
                                                  WaitForRoom waitForRoom) {
  while (!bytes.empty()) {
    const ssize_t written = rawCall<&RawCalls::write>(::write, fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return kNothingTaken;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (const int error = waitForRoom(bytes.size()); error != 0) return error;
  }
  return 0;
}

// Writes every byte, through interruptions and short writes; a descriptor that is not blocking is
// waited on until it takes more. 0, an errno, or kNothingTaken.
inline int writeAll(int fd, std::string_view bytes) {
  return writeAllWaiting(fd, bytes,
                         [fd](std::size_t) { return waitForRoomUntil(fd, std::nullopt, {}); });
}

// As writeAll on a descriptor that is not blocking, but ETIMEDOUT when the next byte is not taken
// within `timeout` (a printer that is off line).
int writeAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds timeout,
                   const EndSignal& endSignal = {});
// Open (created files with `mode`), retried when interrupted: the descriptor, or -1 with errno.
int openRetrying(const char* path, int flags, mode_t mode = 0666);
// ftruncate, retried when interrupted: 0, or -1 with errno.
int truncateRetrying(int fd, off_t length);
// An exclusive lock on the whole file, held until the descriptor is closed, waited for up to
// `timeout`; `beforeWait` runs once if it has to wait. 0, EAGAIN when it stayed held by another,
// or the errno of a failed call. Where the system keeps no locks, 0 at once.
int lockWithin(int fd, std::chrono::milliseconds timeout, const std::function<void()>& beforeWait,
               const EndSignal& endSignal = {});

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

}  // namespace pellora
