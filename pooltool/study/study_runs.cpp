#include "pooltool/study/study_runs.h"

namespace pellora::pooltool {

const Element* elementOfRun(const LogRun& run, const std::vector<PoolShape>& pools) {
  if (!run.missed.empty()) return elementOfLetter(run.missed.front().front());
  const Element* fits = nullptr;
  for (const PoolShape& pool : pools) {
    if (run.questions != pool.groups && run.questions != pool.questions) continue;
    if (fits && fits != pool.element) return nullptr;
    fits = pool.element;
  }
  return fits;
}

bool isExam(const LogRun& run, const PoolShape& pool) {
  return pool.groups > 0 && run.questions == pool.groups;
}

}  // namespace pellora::pooltool
