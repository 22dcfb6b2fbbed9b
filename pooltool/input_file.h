#pragma once
// The one way pellora-pool reads a file that it is given: a release, a pool to check or study,
// the log, the bytes of a log past its end of data.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "devices/system/system_calls.h"

namespace pellora::pooltool {

// How the name of a file leads to it: as written, or as the program finds its pools and its log,
// letter case aside.
enum class Lookup { AsWritten, CaseAside };

// A file read a block at a time. A name that cannot be read, or that is not a plain file (a
// directory, a named pipe that would wait for a writer, a device that never ends), is a Failure
// that names it as given and says why; with Lookup::CaseAside a name that leads to no file is
// refused as the program refuses it ("File not found", "Path not found").
class InputBlocks {
 public:
  explicit InputBlocks(const std::string& name, Lookup lookup = Lookup::AsWritten);
  // The next bytes of the file; empty at its end. They stay until the next call.
  std::string_view next();
  // The file's size at the open.
  std::size_t size() const { return size_; }

 private:
  std::string name_;
  FileDescriptor fd_;
  std::size_t size_ = 0;
  std::string block_;
};

// The bytes of `name`, exactly as they stand.
std::string readInputFile(const std::string& name, Lookup lookup = Lookup::AsWritten);

// The same bytes handed to `take` a block at a time, for a file that need not be held whole.
void readInputBlocks(const std::string& name, const std::function<void(std::string_view)>& take);

}  // namespace pellora::pooltool
