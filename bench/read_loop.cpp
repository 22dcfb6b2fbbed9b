// The floor for a printed exam: one read of 512 bytes after another to the end of the pool, the
// block size in which the program reads its pool, and nothing else; given an output file and a
// byte count, then as many bytes written to that file in writes of 512, the block size in which
// the program writes its exam. Prints the byte count read, so that the driver can check that the
// whole file went through.
//
//   pellora-read-loop POOL [OUTPUT BYTES]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool writeBlocks(const char* path, long long bytes) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::array<char, 512> block;
  block.fill('x');
  while (bytes > 0) {
    const auto size = static_cast<std::size_t>(std::min<long long>(bytes, block.size()));
    const ssize_t put = ::write(fd, block.data(), size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes -= put;
  }
  return ::close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s POOL [OUTPUT BYTES]\n", argv[0]);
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
  if (argc == 4 && !writeBlocks(argv[2], std::atoll(argv[3]))) {
    std::perror(argv[2]);
    return 1;
  }
  std::printf("%lld\n", total);
  return 0;
}
