#pragma once
// Writing an output file of pellora-pool whole or not at all.

#include <string>
#include <string_view>

namespace pellora::pooltool {

// Writes beside the target and renames, so that `name` is either the old file or the whole new
// one. On failure `why` tells the reason.
bool replaceFile(const std::string& name, std::string_view bytes, std::string& why);

}  // namespace pellora::pooltool
