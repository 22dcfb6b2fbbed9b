#pragma once
// Output longer than the terminal goes through the user's pager, as other tools do: $PAGER, or
// "less -R" (colours pass) when it is not set; an empty PAGER asks for none.

#include <ostream>
#include <string>

#include "pooltool/output_style.h"

namespace pellora::pooltool {

// Writes `text` to `out`, or through the pager when standard output is a terminal (style.rows
// above 0) and `text` has more lines than it. A pager that cannot be started, or that the shell
// cannot find or run, leaves the text to `out`.
void writePaged(std::ostream& out, const std::string& text, const OutputStyle& style);

}  // namespace pellora::pooltool
