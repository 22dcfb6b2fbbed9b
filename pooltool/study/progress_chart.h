#pragma once
// The exam grades of an element as a chart of bars against the pass mark, and how many of the
// last exams passed.

#include <ostream>
#include <vector>

#include "formats/log_record.h"
#include "pooltool/output_style.h"

namespace pellora::pooltool {

// `exams` in the order of the log; not empty.
void writeExamChart(std::ostream& out, const std::vector<LogRun>& exams, const OutputStyle& style);

}  // namespace pellora::pooltool
