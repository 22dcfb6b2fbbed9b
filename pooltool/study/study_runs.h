#pragma once
// Which element a logged run belongs to and whether it was an exam. A record names neither: the
// element is the first letter of the missed ids, and an exam is a run of as many questions as
// the pool has groups.

#include <vector>

#include "formats/log_record.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// A pool that is present: its element and its size.
struct PoolShape {
  const Element* element = nullptr;
  int groups = 0;
  int questions = 0;
};

// The element of the run: the first letter of its first missed id. A run without misses belongs
// to an element only where its question count fits exactly one of the pools present: its group
// count (an exam) or its question count (a whole practice-all run); where it fits none so, the
// one pool that holds more questions (a run stopped before its end). Nothing when not known.
const Element* elementOfRun(const LogRun& run, const std::vector<PoolShape>& pools);

bool isExam(const LogRun& run, const PoolShape& pool);

}  // namespace pellora::pooltool
