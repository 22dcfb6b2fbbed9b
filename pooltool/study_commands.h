#pragma once
// The study commands of pellora-pool: progress and readiness from the log, a review sheet of the
// misses, and drill pools of chosen questions. Each gives the tool's exit status.

#include <ostream>
#include <string>
#include <vector>

#include "pooltool/output_style.h"

namespace pellora::pooltool {

// pellora-pool progress [--log FILE] [DIR]
int runProgress(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const OutputStyle& style);
// pellora-pool review [--runs N] [--log FILE] [DIR]
int runReview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& style);
// pellora-pool drill [--runs N] [--min K] [--groups LIST] [--skip N] [--log FILE] POOL OUTDIR
int runDrill(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pellora::pooltool
