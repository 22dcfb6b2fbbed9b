// Starts one program and reports its wall time and peak resident memory, so that every program
// of the benchmark is measured the same way.
//
//   pellora-launch [--setsid] [--stdin FILE] [--stdout FILE] -- PROGRAM [ARGUMENT...]
//   pellora-launch --pty [--until TEXT --then KEYS] -- PROGRAM [ARGUMENT...]
//
// Prints "<nanoseconds> <peak resident KiB> <exit status>". The child is started from this small
// process rather than from the driver, because the peak resident memory of a process counts
// what it held before its exec as well, and because the driver's own fork, a large process's,
// would be most of a start-up's time.
//
// With --pty the child runs on a new pseudo-terminal of 80 x 25, its controlling terminal. The
// time is taken when TEXT first appears in what it writes (without --until: when it ends); KEYS
// are then typed and the rest of its output read until it ends. The device attributes query is
// answered as a terminal without pictures answers it.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

int usage(const char* name) {
  std::fprintf(stderr,
               "usage: %s [--setsid] [--stdin FILE] [--stdout FILE] -- PROGRAM...\n"
               "       %s --pty [--until TEXT --then KEYS] -- PROGRAM...\n",
               name, name);
  return 2;
}

constexpr std::string_view kAttributesQuery = "\x1b[c";
constexpr std::string_view kAttributes = "\x1b[?62;22c";  // a VT220 with colour

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// Reads the terminal's output until `until` has appeared (an empty one: until the end); false at
// the end of the output first. The query is answered as it comes.
bool readUntil(int master, std::string& seen, std::string_view until) {
  for (;;) {
    if (!until.empty() && seen.find(until) != std::string::npos) return true;
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) return false;
    char bytes[65536];
    const ssize_t got = ::read(master, bytes, sizeof bytes);
    if (got <= 0) return false;  // EIO once the child has closed the terminal
    const std::string_view chunk(bytes, static_cast<std::size_t>(got));
    if (chunk.find(kAttributesQuery) != std::string_view::npos) writeAll(master, kAttributes);
    seen.append(chunk);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool newSession = false;
  bool onTerminal = false;
  const char* input = "/dev/null";
  const char* output = "/dev/null";
  std::string_view until;
  std::string_view then;
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--") == 0) break;
    if (std::strcmp(argv[first], "--setsid") == 0) {
      newSession = true;
    } else if (std::strcmp(argv[first], "--pty") == 0) {
      onTerminal = newSession = true;
    } else if (std::strcmp(argv[first], "--until") == 0 && first + 1 < argc) {
      until = argv[++first];
    } else if (std::strcmp(argv[first], "--then") == 0 && first + 1 < argc) {
      then = argv[++first];
    } else if (std::strcmp(argv[first], "--stdin") == 0 && first + 1 < argc) {
      input = argv[++first];
    } else if (std::strcmp(argv[first], "--stdout") == 0 && first + 1 < argc) {
      output = argv[++first];
    } else {
      return usage(argv[0]);
    }
  }
  if (first + 1 >= argc) return usage(argv[0]);
  std::vector<char*> program(argv + first + 1, argv + argc);
  program.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int master = -1;
  if (onTerminal) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
      std::perror("pseudo-terminal");
      return 1;
    }
    const winsize size{25, 80, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &size);
    // Opened after the new session starts, the terminal becomes the child's controlling one.
    const char* terminal = ::ptsname(master);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (newSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed =
      posix_spawn(&child, program[0], &actions, &attributes, program.data(), environ);
  if (failed != 0) {
    std::fprintf(stderr, "%s: %s\n", program[0], std::strerror(failed));
    return 1;
  }
  auto elapsed = std::chrono::steady_clock::duration{};
  if (onTerminal) {
    std::string seen;
    if (!until.empty()) {
      if (!readUntil(master, seen, until)) {
        std::fprintf(stderr, "%s: never wrote the awaited text\n", program[0]);
        return 1;
      }
      elapsed = std::chrono::steady_clock::now() - start;
      writeAll(master, then);
    }
    readUntil(master, seen, {});
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  if (!onTerminal || until.empty()) elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%lld %ld %d\n", static_cast<long long>(std::chrono::nanoseconds(elapsed).count()),
              usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
