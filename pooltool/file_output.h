#pragma once
// Writing an output file of pellora-pool whole or not at all.

#include <filesystem>
#include <string>
#include <string_view>

namespace pellora::pooltool {

// Writes beside the target and renames, so that `name` is either the old file or the whole new
// one; the file beside it goes on every way out, a signal that ends the program meanwhile too.
// A link is followed, so that it stays a link; a name that is no plain file (a device, a named
// pipe) is refused. A file that cannot be written is a Failure that names it and says why.
void replaceFile(const std::string& name, std::string_view bytes);

// The errno of a failed writeAll: a write that took nothing without a reason is a device with no
// room left, as the program's own file writes take it.
int writeErrno(int written);

// Whether writing `output` would replace the file `input`: the same file under another name (a
// link, another path), or, for an output not there yet, the same place.
bool sameFile(const std::filesystem::path& output, const std::filesystem::path& input);

}  // namespace pellora::pooltool
