#include "pooltool/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "devices/system/file_names.h"
#include "ground/run_error.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

[[noreturn]] void cannotRead(const std::string& name, std::string_view why) {
  throw Failure("cannot read " + name + ": " + std::string(why));
}

// Where `name` leads.
std::string placeOf(const std::string& name, Lookup lookup) {
  if (lookup == Lookup::AsWritten) return name;
  const ResolvedName found = resolveName(name);
  if (found.directoryMissing) cannotRead(name, errorInfo(ErrorKind::PathNotFound).message);
  if (!found.exists) cannotRead(name, errorInfo(ErrorKind::FileNotFound).message);
  return found.path.string();
}

}  // namespace

InputBlocks::InputBlocks(const std::string& name, Lookup lookup) : name_(name) {
  // Not blocking, so that the open of a named pipe does not wait for a writer before the check
  // below refuses it.
  fd_ = FileDescriptor(
      openRetrying(placeOf(name, lookup).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd_.get() < 0) cannotRead(name, std::strerror(errno));
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) cannotRead(name, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) cannotRead(name, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) cannotRead(name, "not a plain file");
  size_ = static_cast<std::size_t>(info.st_size);
}

std::string_view InputBlocks::next() {
  block_.resize(kBlockSize);
  const ssize_t got = readRetrying(fd_.get(), block_.data(), block_.size());
  if (got < 0) cannotRead(name_, std::strerror(errno));
  return std::string_view(block_).substr(0, static_cast<std::size_t>(got));
}

std::string readInputFile(const std::string& name, Lookup lookup) {
  InputBlocks input(name, lookup);
  std::string bytes;
  // Room for the whole file at once: a file larger than the memory there is fails at the start.
  bytes.reserve(input.size());
  for (std::string_view block = input.next(); !block.empty(); block = input.next()) bytes += block;
  return bytes;
}

void readInputBlocks(const std::string& name, const std::function<void(std::string_view)>& take) {
  InputBlocks input(name);
  for (std::string_view block = input.next(); !block.empty(); block = input.next()) take(block);
}

}  // namespace pellora::pooltool
