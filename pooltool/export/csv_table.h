#pragma once
// The pool as a CSV table (RFC 4180), UTF-8 without a byte order mark: a header row
//   id,subelement,group,question,A,B,C,D,key,figure
// then one row per question in pool order, every row ended by CR LF. A field that holds a
// comma, a double quote, a CR or an LF is enclosed in double quotes, a double quote in it
// doubled; every other field stands as it is. The figure field names the figures the question
// cites ("T-1"), separated by blanks, or is empty.

#include <string>
#include <string_view>
#include <vector>

#include "pooltool/export/export_rows.h"

namespace pellora::pooltool {

// One field as RFC 4180 writes it.
std::string csvField(std::string_view text);

std::string csvTable(const std::vector<ExportQuestion>& questions);

}  // namespace pellora::pooltool
