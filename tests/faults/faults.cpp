#include "faults.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "devices/system/system_calls.h"

namespace pellora::testing {
namespace {

bool setImmutable(const std::filesystem::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

ChildOutcome runInChild(const std::filesystem::path& dir, const ProgramScript& script,
                        const std::function<void()>& prepare, unsigned limitSeconds) {
  std::array<int, 2> pipe{-1, -1};
  if (::pipe(pipe.data()) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    ::alarm(limitSeconds);
    if (prepare) prepare();
    const ProgramResult result = runScripted(dir, script);
    // The standard error line holds no NUL: it goes first, ended by one.
    writeAll(pipe[1], result.standardError + '\0' + screenText(result.finalScreen));
    ::_exit(result.status);
  }
  ::close(pipe[1]);
  ChildOutcome outcome;
  std::string sent;
  std::array<char, 4096> bytes;
  for (ssize_t n; (n = ::read(pipe[0], bytes.data(), bytes.size())) > 0;) {
    sent.append(bytes.data(), static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  if (const std::size_t end = sent.find('\0'); end != std::string::npos) {
    outcome.standardError = sent.substr(0, end);
    outcome.screen = sent.substr(end + 1);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    outcome.ended = WIFEXITED(status);
    if (outcome.ended) outcome.status = WEXITSTATUS(status);
  }
  return outcome;
}

std::vector<bool> runTogether(const std::filesystem::path& dir,
                              const std::vector<ProgramScript>& scripts, unsigned limitSeconds) {
  std::array<int, 2> gate{-1, -1};
  if (::pipe(gate.data()) != 0) return std::vector<bool>(scripts.size(), false);
  std::vector<pid_t> children;
  for (const ProgramScript& script : scripts) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }  // the end of the pipe is the start signal
      ::alarm(limitSeconds);
      ::_exit(runScripted(dir, script).status == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // every child starts now
  std::vector<bool> ended;
  for (const pid_t child : children) {
    int status = 0;
    ended.push_back(child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0);
  }
  return ended;
}

UnwritableFile::UnwritableFile(const std::filesystem::path& file) : file_(file) {
  if (::geteuid() == 0) {
    immutable_ = setImmutable(file_, true);
    active = immutable_;
  } else {
    std::error_code error;
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace, error);
    active = !error;
  }
}

UnwritableFile::~UnwritableFile() {
  // The temporary directory must be removable afterwards.
  if (immutable_) setImmutable(file_, false);
  std::error_code ignored;
  std::filesystem::permissions(file_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
}

}  // namespace pellora::testing
