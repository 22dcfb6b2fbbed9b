#include "pooltool/study/study_runs.h"

#include <algorithm>
#include <functional>

#include "ground/first_seen.h"

namespace pellora::pooltool {

namespace {

// The elements of the pools that `fits` the run, each once.
std::vector<const Element*> fitting(const std::vector<PoolShape>& pools,
                                    const std::function<bool(const PoolShape&)>& fits) {
  std::vector<const Element*> elements;
  for (const PoolShape& pool : pools) {
    if (fits(pool)) appendIfNew(elements, pool.element);
  }
  return elements;
}

const Element* onlyOne(const std::vector<const Element*>& elements) {
  return elements.size() == 1 ? elements.front() : nullptr;
}

}  // namespace

const Element* elementOfRun(const LogRun& run, const std::vector<PoolShape>& pools) {
  if (!run.missed.empty()) return elementOfLetter(run.missed.front().front());
  const std::vector<const Element*> whole = fitting(pools, [&](const PoolShape& pool) {
    return run.questions == pool.groups || run.questions == pool.questions;
  });
  if (!whole.empty()) return onlyOne(whole);
  // A run stopped before its end asked fewer questions than its pool holds.
  return onlyOne(
      fitting(pools, [&](const PoolShape& pool) { return run.questions < pool.questions; }));
}

bool isExam(const LogRun& run, const PoolShape& pool) {
  return pool.groups > 0 && run.questions == pool.groups;
}

}  // namespace pellora::pooltool
