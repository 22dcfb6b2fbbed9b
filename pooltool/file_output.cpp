#include "pooltool/file_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "devices/system/system_calls.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

namespace {

// While a temporary file exists, the signals that would end the program wait: once it is renamed
// or removed they are delivered, and the program ends by them with no temporary file left. A
// crash signal, which comes from the program's own fault, is not held; nor can SIGKILL be.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigfillset(&held);
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
      sigdelset(&held, crash);
    }
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

// The temporary file beside the target, removed when it goes unless it was renamed: on a failure
// and on an exception alike.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
  ~TemporaryFile() {
    if (!name_.empty()) std::remove(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }
  void renamed() { name_.clear(); }

 private:
  std::string name_;
};

[[noreturn]] void cannotWrite(const std::string& name, int error) {
  throw Failure("cannot write " + name + ": " + std::strerror(error));
}

// Each step gives 0 or the errno of its failure; the first failure is the one told.
int writeWhole(FileDescriptor fd, TemporaryFile& temporary, const std::string& name,
               std::string_view bytes) {
  if (const int written = writeAll(fd.get(), bytes); written != 0) return writeErrno(written);
  if (::fsync(fd.get()) != 0) return errno;
  // Some file systems report a full disk only at the close.
  if (const int closed = fd.close(); closed != 0) return closed;
  if (std::rename(temporary.name().c_str(), name.c_str()) != 0) return errno;
  temporary.renamed();
  return 0;
}

// The file that the rename replaces: where a link leads, so that the link stays a link. A name
// that is no plain file (a device such as /dev/null, a named pipe, a directory) is refused, as
// the rename would put the file in its place.
std::string placeToReplace(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return name;  // not there yet
  if (S_ISDIR(info.st_mode)) cannotWrite(name, EISDIR);
  if (!S_ISREG(info.st_mode)) throw Failure("cannot write " + name + ": not a plain file");
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(name, error);
  return error ? name : target.string();
}

}  // namespace

void replaceFile(const std::string& name, std::string_view bytes) {
  int error = 0;
  {
    const EndingSignalsHeld held;
    const std::string place = placeToReplace(name);
    const std::string temporaryName = place + ".pellora-pool-" + std::to_string(::getpid());
    // Exclusive: a file of this name is not ours, and is left as it is.
    FileDescriptor fd(openRetrying(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC));
    if (fd.get() < 0) cannotWrite(name, errno);
    TemporaryFile temporary(temporaryName);
    error = writeWhole(std::move(fd), temporary, place, bytes);
  }  // a signal held meanwhile ends the program here, with the temporary file gone
  if (error != 0) cannotWrite(name, error);
}

int writeErrno(int written) {
  return written == kNothingTaken ? ENOSPC : written;
}

bool sameFile(const std::filesystem::path& output, const std::filesystem::path& input) {
  std::error_code error;
  if (std::filesystem::equivalent(output, input, error)) return true;
  std::error_code outputError;
  std::error_code inputError;
  const std::filesystem::path outputPlace = std::filesystem::weakly_canonical(output, outputError);
  const std::filesystem::path inputPlace = std::filesystem::weakly_canonical(input, inputError);
  return !outputError && !inputError && outputPlace == inputPlace;
}

}  // namespace pellora::pooltool
