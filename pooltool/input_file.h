#pragma once
// The one way pellora-pool reads a file that it is given: a release, a pool to check, the
// bytes of a log past its end of data.

#include <functional>
#include <string>
#include <string_view>

namespace pellora::pooltool {

// The bytes of `name`, exactly as they stand. A name that cannot be read, or that is not a
// plain file (a directory, a named pipe that would wait for a writer, a device that never ends),
// is a Failure that names it and says why.
std::string readInputFile(const std::string& name);

// The same bytes handed to `take` a block at a time, for a file that need not be held whole.
void readInputBlocks(const std::string& name, const std::function<void(std::string_view)>& take);

}  // namespace pellora::pooltool
