#include "practice/history_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "devices/io/channels.h"
#include "devices/system/system_calls.h"
#include "formats/line_rules.h"
#include "ground/run_error.h"
#include "pool/history_place.h"

namespace pellora {

namespace {

std::string reasonOf(int error) {
  return error == kNothingTaken ? "nothing could be written" : std::strerror(error);
}

// The reason the line could not be appended, or empty.
std::string append(const std::string& path, const std::string& line, const HistoryWait& wait) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code made;
    std::filesystem::create_directories(parent, made);
    if (made) return made.message();
  }
  // Not blocking, so that a named pipe cannot hold the run until something reads it: it is
  // refused, whether something reads it or not (then the open fails with ENXIO).
  FileDescriptor fd(
      openRetrying(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  const int opened = errno;
  struct stat info {};
  const bool pipe = fd.get() < 0 ? ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)
                                 : ::fstat(fd.get(), &info) == 0 && S_ISFIFO(info.st_mode);
  if (pipe) return "a named pipe, not a file";
  if (fd.get() < 0) return std::strerror(opened);
  const int locked = lockWithin(fd.get(), kLockTimeout, wait.beforeWait, wait.endSignal);
  if (locked == ECANCELED) throw KeyboardBreak{wait.endSignal()};
  if (locked != 0) return locked == EAGAIN ? "locked by another program" : std::strerror(locked);
  // What another program or an earlier run left without a line end keeps its own line.
  const off_t before = ::lseek(fd.get(), 0, SEEK_END);
  if (before < 0) return std::strerror(errno);
  char last = '\n';
  if (before > 0 && readAllAt(fd.get(), &last, 1, before - 1) != 1) return std::strerror(errno);
  const std::string written =
      std::string(lineFeedBeforeAppending(std::string_view(&last, 1))) + line;
  if (const int error = writeAll(fd.get(), written); error != 0) {
    // A line cut short would take the next run's first line into it: the file is cut back to
    // what it was.
    [[maybe_unused]] const int cut = truncateRetrying(fd.get(), before);
    return reasonOf(error);
  }
  if (const int closed = fd.close(); closed != 0) return std::strerror(closed);
  return "";
}

}  // namespace

HistoryFile historyFileFor(std::string path, const std::filesystem::path& poolDirectory) {
  if (const std::string refused = historyPlaceRefusal(path, poolDirectory); !refused.empty()) {
    return {"", refused + ", which the program only reads"};
  }
  return {std::move(path)};
}

void appendToHistory(HistoryFile& file, const std::string& line, const HistoryWait& wait) {
  if (!file.failure.empty()) return;
  if (file.path.empty()) {
    file.failure = "no place for it: neither PELLORA_HISTORY, XDG_STATE_HOME nor HOME is set";
    return;
  }
  file.failure = append(file.path, line, wait);
}

std::string historyWarning(const HistoryFile& file) {
  if (file.failure.empty()) return "";
  if (file.path.empty())
    return "pellora: warning: the answer history is not kept: " + file.failure + "\n";
  return "pellora: warning: cannot write the answer history " + file.path + ": " + file.failure +
         "; the answers of this run are not all in it\n";
}

}  // namespace pellora
