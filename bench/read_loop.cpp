// The floor for a scan of a pool file: one read of 512 bytes after another to its end, the block
// size in which the program reads its pool, and nothing else. Prints the byte count, so that the
// driver can check that the whole file went through.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::array<char, 512> block;
  long long total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::perror(argv[1]);
      return 1;
    }
    if (got == 0) break;
    total += got;
  }
  ::close(fd);
  std::printf("%lld\n", total);
  return 0;
}
