// pellora-pool check: a pool file against the layout rules, one line per problem, then what an
// exam of the pool would be.

#include "formats/grade.h"
#include "pooltool/check/check.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

int runCheck(const CommandRun& run) {
  const std::string& pool = run.args.names[0];
  const CheckResult result = checkPool(readInputFile(pool));
  std::ostream& out = run.out;
  writeProblems(out, pool, result.problems);
  out << pool << ": " << plural(result.groups, "group", "groups") << ", "
      << plural(result.questions, "question", "questions") << "; an exam has "
      << plural(result.examLength, "question", "questions");
  if (result.examLength > 0) {
    out << " and passes with at most "
        << plural(mostMissesToPass(result.examLength), "miss", "misses");
  }
  out << ".\n";
  if (result.clean()) {
    out << pool << ": clean.\n";
    return kDone;
  }
  out << pool << ": " << plural(static_cast<int>(result.problems.size()), "problem", "problems")
      << ".\n";
  return kFindings;
}

}  // namespace pellora::pooltool
