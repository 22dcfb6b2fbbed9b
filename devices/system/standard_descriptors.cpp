#include "devices/system/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pellora {

void keepStandardDescriptorsTaken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Opened against the stream's direction, so that reading the closed input or writing the
    // closed output still fails (EBADF) instead of passing for an empty input or for output
    // that was written: lost output is reported as lost.
    const int mode = fd == STDIN_FILENO ? O_WRONLY : O_RDONLY;
    // The lowest free descriptor is this one, as those below it are taken. Without a /dev/null
    // (a bare chroot) there is nothing to hold it with, and it stays closed.
    const int opened = ::open("/dev/null", mode);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

int closeStandardOutput() {
  if (::close(STDOUT_FILENO) == 0) return 0;
  return errno == EINTR ? 0 : errno;  // after EINTR the descriptor is gone, its data handed over
}

}  // namespace pellora
