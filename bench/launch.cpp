// Starts one program and reports its wall time and peak resident memory, so that every program
// of the benchmark is measured the same way.
//
//   pellora-launch [--setsid] [--stdin FILE] [--stdout FILE] -- PROGRAM [ARGUMENT...]
//
// Prints "<nanoseconds> <peak resident KiB> <exit status>". The child is started from this small
// process rather than from the driver, because the peak resident memory of a process counts
// what it held before its exec as well.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

int usage(const char* name) {
  std::fprintf(stderr, "usage: %s [--setsid] [--stdin FILE] [--stdout FILE] -- PROGRAM...\n", name);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool newSession = false;
  const char* input = "/dev/null";
  const char* output = "/dev/null";
  int first = 1;
  for (; first < argc; ++first) {
    if (std::strcmp(argv[first], "--") == 0) break;
    if (std::strcmp(argv[first], "--setsid") == 0) {
      newSession = true;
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
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY, 0);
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
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%lld %ld %d\n", static_cast<long long>(std::chrono::nanoseconds(elapsed).count()),
              usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
