#include "pooltool/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "devices/system/system_calls.h"
#include "pooltool/failure.h"

namespace pellora::pooltool {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

[[noreturn]] void cannotRead(const std::string& name, std::string_view why) {
  throw Failure("cannot read " + name + ": " + std::string(why));
}

struct OpenInput {
  FileDescriptor fd;
  std::size_t size = 0;  // as the file stood at the open
};

OpenInput openInput(const std::string& name) {
  // Not blocking, so that the open of a named pipe does not wait for a writer before the check
  // below refuses it.
  OpenInput input{
      FileDescriptor(openRetrying(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))};
  if (input.fd.get() < 0) cannotRead(name, std::strerror(errno));
  struct stat info {};
  if (::fstat(input.fd.get(), &info) != 0) cannotRead(name, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) cannotRead(name, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) cannotRead(name, "not a plain file");
  input.size = static_cast<std::size_t>(info.st_size);
  return input;
}

void eachBlock(const OpenInput& input, const std::string& name,
               const std::function<void(std::string_view)>& take) {
  std::string block(kBlockSize, '\0');
  for (;;) {
    const ssize_t got = readRetrying(input.fd.get(), block.data(), block.size());
    if (got < 0) cannotRead(name, std::strerror(errno));
    if (got == 0) return;
    take(std::string_view(block).substr(0, static_cast<std::size_t>(got)));
  }
}

}  // namespace

std::string readInputFile(const std::string& name) {
  const OpenInput input = openInput(name);
  std::string bytes;
  // Room for the whole file at once: a file larger than the memory there is fails at the start.
  bytes.reserve(input.size);
  eachBlock(input, name, [&bytes](std::string_view block) { bytes += block; });
  return bytes;
}

void readInputBlocks(const std::string& name, const std::function<void(std::string_view)>& take) {
  eachBlock(openInput(name), name, take);
}

}  // namespace pellora::pooltool
